// How many processors this process may run on at once: its affinity where
// the system keeps one a program can read (Linux: taskset), else the
// processors the system has.
#ifndef STARSIFT_PLATFORM_PROCESSORS_H
#define STARSIFT_PLATFORM_PROCESSORS_H

// The processors the process may run on at once, at least 1.
unsigned usable_processors();

#endif
