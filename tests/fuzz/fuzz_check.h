// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A broken property must end the run the way a crash does: libFuzzer then
// keeps the input that broke it and prints how to replay it.
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                           \
    do {                                                                                                \
        if (!(condition)) {                                                                             \
            std::fprintf(stderr, "fuzz property broken: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                               \
        }                                                                                               \
    } while (false)
