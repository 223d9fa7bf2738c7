// Catching the interrupting signals.
#include "interrupt.h"

#include <cstdlib>

#if !defined(_WIN32)
#include <pthread.h>
#endif

volatile std::sig_atomic_t interrupt_signal = 0;

namespace {

#if defined(_WIN32)
constexpr int INTERRUPTS[] = {SIGINT, SIGTERM, SIGBREAK};
#else
constexpr int INTERRUPTS[] = {SIGINT, SIGTERM, SIGHUP};
#endif

extern "C" void note_interrupt(int signal)
{
    // The first one counts. Those after it (a Ctrl-C held down, timeout's
    // second signal to the group) must not end the process before the
    // header counts the columns: the finish is short (the line in hand,
    // the block being read or inflated, the last piece of columns, the
    // count) and ends the run with the first signal's status.
    if (interrupt_signal == 0) interrupt_signal = signal;
#if defined(_WIN32)
    std::signal(signal, note_interrupt); // Windows resets the handler on each signal
#endif
}

#if !defined(_WIN32)
sigset_t interrupt_set()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : INTERRUPTS) sigaddset(&set, signal);
    return set;
}
#endif

} // namespace

void catch_interrupts()
{
    for (const int signal : INTERRUPTS) {
#if defined(_WIN32)
        if (std::signal(signal, note_interrupt) == SIG_IGN) std::signal(signal, SIG_IGN);
#else
        struct sigaction previous {};
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = note_interrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0; // no SA_RESTART: a read waiting for a pipe fails
        sigaction(signal, &action, nullptr);
#endif
    }
}

void leave_interrupts_to_other_threads()
{
#if !defined(_WIN32)
    const sigset_t set = interrupt_set();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
#endif
}

void take_interrupts_back()
{
#if !defined(_WIN32)
    const sigset_t set = interrupt_set();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
#endif
}
