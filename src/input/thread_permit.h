// Whether an input stage may start its reading thread now. The input knows
// nothing of what decides it (the catalog run's share of the processors):
// it asks the permit's owner, at each block it takes, until the answer is
// yes.
#ifndef STARSIFT_THREAD_PERMIT_H
#define STARSIFT_THREAD_PERMIT_H

struct ThreadPermit {
    bool (*allows)(const void* owner); // true: the thread may start now; may be asked from any thread
    const void* owner;                 // what decides, handed to `allows`
};

// Whether `permit` lets the thread start now.
inline bool thread_allowed(const ThreadPermit& permit) { return permit.allows(permit.owner); }

#endif
