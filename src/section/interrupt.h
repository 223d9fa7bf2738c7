// Interrupts: SIGINT, SIGTERM and SIGHUP (Ctrl-C, kill, a closed terminal;
// Ctrl-C and Ctrl-Break on Windows) stop a conversion between lines, as an
// early stop does, so that the output keeps the columns written and a
// header that counts them. Any further ones while the run finishes change
// nothing.
#ifndef STARSIFT_INTERRUPT_H
#define STARSIFT_INTERRUPT_H

#include <csignal>

// The program's one signal flag: 0, or the number of the signal that
// interrupted the run.
extern volatile std::sig_atomic_t interrupt_signal;

// Catches the interrupting signals from now on. One that was ignored when
// the program started (a background job, nohup) stays ignored. A blocking
// read is not restarted after the signal: it fails, and the run stops.
void catch_interrupts();

// While a thread of the input stage reads, the scanning thread leaves the
// signals to it, so that they break a read that blocks there; handing them
// back delivers any that came meanwhile.
void leave_interrupts_to_other_threads();
void take_interrupts_back();

// The exit status a shell expects of a process ended by `signal`.
inline int interrupted_exit_status(int signal) { return 128 + signal; }

#endif
