#pragma once

// The search's routines are built twice on x86-64 with GCC: once for the basic instruction
// set, once for the processors of the last decade (x86-64-v3: bit counts, lowest-bit scans
// and clears in one instruction each). The loader picks the copy the processor can run, once,
// when the program starts; both compute exactly the same thing. Routines inlined into them
// are built with them. The copies can only be reached from the unit that defines them
// (DORVALEX_SEARCH_UNIT, the engine's search files built as one): elsewhere the routines are
// plain calls, which the loader sends to the right copy. DORVALEX_NO_CPU_DISPATCH builds the
// basic copy alone, as do thread-checking builds (their instrumentation would run in the
// loader's choice before it is set up) and C libraries without that choice.
#include <cstdint> // the C library's own macros, for the test below

#if defined(DORVALEX_SEARCH_UNIT) && !defined(__SANITIZE_THREAD__) && defined(__GNUC__)                      \
    && !defined(__clang__) && __GNUC__ >= 12 && defined(__x86_64__) && defined(__GLIBC__)                    \
    && !defined(__AVX2__) && !defined(DORVALEX_NO_CPU_DISPATCH)
#define DORVALEX_CPU_DISPATCH 1
#define DORVALEX_CPU_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define DORVALEX_CPU_CLONES
#endif

// For the few routines of the search's innermost loop that the compiler would leave out of line.
#if defined(_MSC_VER)
#define DORVALEX_HOT_INLINE __forceinline
#define DORVALEX_FORCE_INLINE
#elif defined(__GNUC__)
#define DORVALEX_HOT_INLINE inline __attribute__((always_inline))
#define DORVALEX_FORCE_INLINE __attribute__((always_inline))
#else
#define DORVALEX_HOT_INLINE inline
#define DORVALEX_FORCE_INLINE
#endif
// A test the search takes at every node and almost never passes (the stop flag).
#if defined(__GNUC__)
#define DORVALEX_RARELY(condition) __builtin_expect(!!(condition), 0)
#else
#define DORVALEX_RARELY(condition) (condition)
#endif
