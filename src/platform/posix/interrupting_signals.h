// The POSIX half's own view of the interrupting signals, for the parts of
// it that hold them back around a wait (input_reads.cpp).
#ifndef STARSIFT_PLATFORM_POSIX_INTERRUPTING_SIGNALS_H
#define STARSIFT_PLATFORM_POSIX_INTERRUPTING_SIGNALS_H

#include <csignal>

// The set of SIGINT, SIGTERM and SIGHUP.
sigset_t interrupting_signal_set();

// `mask` without the interrupting signals.
sigset_t without_interrupting_signals(sigset_t mask);

#endif
