/*
 * Answers what the current context is, with fixed values in the browser and through libepoxy
 * elsewhere. A context must be current before asking.
 */
#include "platform/render/gl/GlApi.h"

#include <cstring>

namespace sf::gl {

#if defined(__EMSCRIPTEN__)

// The page's context is always WebGL 2, which is GLES 3.0.
bool IsDesktopGl() {
    return false;
}

int Version() {
    return 30;
}

bool HasExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* each = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i));
        // The whole name must match, since one extension's name can be the beginning of another's.
        if (each && std::strcmp(each, name) == 0)
            return true;
    }
    return false;
}

#else

bool IsDesktopGl() {
    return epoxy_is_desktop_gl();
}

int Version() {
    return epoxy_gl_version();
}

bool HasExtension(const char* name) {
    return epoxy_has_gl_extension(name);
}

#endif

}  // namespace sf::gl
