// Catching the interrupting signals.
#include "section/interrupt.h"

#include "platform/signals.h"

#include <cerrno>

volatile std::sig_atomic_t interrupt_signal = 0;

namespace {

extern "C" void note_interrupt(int signal)
{
    // The first one counts. Those after it (a Ctrl-C held down, timeout's
    // second signal to the group) must not end the process before the
    // header counts the columns: the finish is short (the line in hand,
    // the block being read or inflated, the last piece of columns, the
    // count) and ends the run with the first signal's status.
    // errno is the interrupted code's: a failed call's reason must not be
    // replaced by what setting the handler again left there.
    const int saved_errno = errno;
    if (interrupt_signal == 0) interrupt_signal = signal;
    keep_catching_signal(signal, note_interrupt);
    errno = saved_errno;
}

} // namespace

void catch_interrupts() { catch_interrupting_signals(note_interrupt); }

void leave_interrupts_to_other_threads() { block_interrupting_signals(); }

void take_interrupts_back() { unblock_interrupting_signals(); }
