/*
 * Runs sodium_init inside a function-local static, so simultaneous first callers wait for a single
 * run.
 */
#include "platform/services/Sodium.h"

#include <sodium.h>

#include <cstdio>
#include <cstdlib>

namespace sf {

void EnsureSodium() {
    static const bool ready = [] {
        // A repeated initialisation returns 1, so only a negative result is a failure.
        if (sodium_init() < 0) {
            std::fputs("libsodium could not be initialised\n", stderr);
            std::abort();
        }
        return true;
    }();
    (void)ready;
}

}  // namespace sf
