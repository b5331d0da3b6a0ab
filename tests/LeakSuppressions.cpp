// Compiled into every test program: the leak checker of the sanitized build reads it at exit.
#include "platform/render/LeakSuppressions.h"

extern "C" const char* __lsan_default_suppressions() {
    return sf::kLeakSuppressions;
}
