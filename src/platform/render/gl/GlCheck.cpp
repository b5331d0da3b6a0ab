/*
 * Drains GL's error flags into the log and keeps a process-wide atomic count, which stays 0 when
 * NDEBUG is defined.
 */
#include "platform/render/gl/GlCheck.h"

#include <atomic>
#include <cstdio>
#include <string>

#include "platform/render/gl/GlApi.h"

#include "platform/core/Log.h"

namespace sf::gl {
namespace {
std::atomic<int> errors{0};
}

#ifndef NDEBUG
void CheckErrors(const char* where) {
    // GL can hold several flags and returns one per call.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", e);
        Log::Error(std::string("[GL] error ") + code + " after " + where);
        ++errors;
    }
}
#endif

int ErrorCount() {
    return errors.load();
}

}  // namespace sf::gl
