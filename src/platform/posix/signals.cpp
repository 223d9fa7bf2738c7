// The interrupting signals on POSIX systems: sigaction, and the threads'
// signal masks; SIGXFSZ ignored.
#include "platform/signals.h"

#include "interrupting_signals.h"

#include <csignal>

#include <pthread.h>

namespace {

constexpr int INTERRUPTS[] = {SIGINT, SIGTERM, SIGHUP};

} // namespace

sigset_t interrupting_signal_set()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : INTERRUPTS) sigaddset(&set, signal);
    return set;
}

sigset_t without_interrupting_signals(sigset_t mask)
{
    for (const int signal : INTERRUPTS) sigdelset(&mask, signal);
    return mask;
}

void catch_interrupting_signals(SignalHandler handler)
{
    for (const int signal : INTERRUPTS) {
        struct sigaction previous {};
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = handler;
        // The others wait while the handler runs: one sent just after the
        // first cannot run its handler on top of the first's, before the
        // first is noted.
        action.sa_mask = interrupting_signal_set();
        action.sa_flags = 0; // no SA_RESTART: a read waiting for a pipe fails
        sigaction(signal, &action, nullptr);
    }
}

void keep_catching_signal(int, SignalHandler) {} // sigaction's handler stays

void block_interrupting_signals()
{
    const sigset_t set = interrupting_signal_set();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void unblock_interrupting_signals()
{
    const sigset_t set = interrupting_signal_set();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void ignore_file_size_signal()
{
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGXFSZ, &action, nullptr);
}
