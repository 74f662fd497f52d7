// Stops the fuzzer when an invariant does not hold; libFuzzer then saves the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(...)                                                                \
  do {                                                                                 \
    if (!(__VA_ARGS__)) {                                                              \
      std::fprintf(stderr, "%s:%d: invariant does not hold: %s\n", __FILE__, __LINE__, \
                   #__VA_ARGS__);                                                      \
      std::abort();                                                                    \
    }                                                                                  \
  } while (false)
