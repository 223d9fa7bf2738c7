// The interrupting signals on POSIX systems: sigaction, and the threads'
// signal masks.
#include "platform/signals.h"

#include <csignal>

#include <pthread.h>

namespace {

constexpr int INTERRUPTS[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t interrupt_set()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : INTERRUPTS) sigaddset(&set, signal);
    return set;
}

} // namespace

void catch_interrupting_signals(SignalHandler handler)
{
    for (const int signal : INTERRUPTS) {
        struct sigaction previous {};
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0; // no SA_RESTART: a read waiting for a pipe fails
        sigaction(signal, &action, nullptr);
    }
}

void keep_catching_signal(int, SignalHandler) {} // sigaction's handler stays

void block_interrupting_signals()
{
    const sigset_t set = interrupt_set();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void unblock_interrupting_signals()
{
    const sigset_t set = interrupt_set();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}
