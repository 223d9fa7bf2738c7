// The signals that interrupt a run, as the platform has them: SIGINT,
// SIGTERM and SIGHUP on POSIX systems (Ctrl-C, kill, a closed terminal),
// SIGINT, SIGTERM and SIGBREAK on Windows (Ctrl-C, Ctrl-Break). What the
// program does with one is interrupt.h's. And the one signal the program
// ignores: a file grown past the size limit (SIGXFSZ on POSIX systems).
#ifndef STARSIFT_PLATFORM_SIGNALS_H
#define STARSIFT_PLATFORM_SIGNALS_H

extern "C" {
using SignalHandler = void (*)(int signal);
}

// Has `handler` catch each interrupting signal from now on, but one that
// was ignored when the program started (a background job, nohup), which
// stays ignored. A blocking read is not restarted after the signal: it
// fails. While the handler runs in a thread, the other interrupting signals
// wait for its end there, so that the first is noted first.
void catch_interrupting_signals(SignalHandler handler);

// For `handler` to call as it catches `signal`: where the system resets
// the handler on each signal (Windows), it is set again.
void keep_catching_signal(int signal, SignalHandler handler);

// Blocks the interrupting signals in the calling thread, so that the
// system delivers them to another one; unblocking delivers any that came
// meanwhile. Windows delivers no signal to a thread: nothing to do there.
void block_interrupting_signals();
void unblock_interrupting_signals();

// Ignores the signal a write past the process's file-size limit sends
// (ulimit -f), for the whole run: by default it ends the process with no
// word and leaves the partial output and the lock file behind, where the
// write's own failure (EFBIG) is reported and cleaned up as a full disk's.
// Windows has no such limit: nothing to do there.
void ignore_file_size_signal();

#endif
