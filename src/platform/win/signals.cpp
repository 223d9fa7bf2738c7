// The interrupting signals on Windows: the C library's signal, whose
// handler the system resets on each signal. There is no file-size signal.
#include "platform/signals.h"

#include <csignal>

namespace {

constexpr int INTERRUPTS[] = {SIGINT, SIGTERM, SIGBREAK};

} // namespace

void catch_interrupting_signals(SignalHandler handler)
{
    for (const int signal : INTERRUPTS) {
        if (std::signal(signal, handler) == SIG_IGN) std::signal(signal, SIG_IGN);
    }
}

void keep_catching_signal(int signal, SignalHandler handler) { std::signal(signal, handler); }

void block_interrupting_signals() {}

void unblock_interrupting_signals() {}

void ignore_file_size_signal() {}
