#ifndef TESTS_DSP_ALLOCATIONCOUNTER_H
#define TESTS_DSP_ALLOCATIONCOUNTER_H

// Number of calls to the global operator new (every form) in this process so
// far; the dsp test program replaces the operator to count them.
long allocation_count();

#endif
