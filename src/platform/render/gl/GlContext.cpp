/*
 * Derives the shader header and a log description from the current context, which must exist
 * before either is asked for.
 */
#include "platform/render/gl/GlContext.h"

#include <cstdio>

#include "platform/render/gl/GlApi.h"

namespace sf::gl {

bool IsGles() {
    return !IsDesktopGl();
}

const char* ShaderPreamble() {
    if (IsGles())
        return "#version 300 es\n"
               "precision highp float;\n"
               "precision highp int;\n"
               "precision highp sampler2D;\n"
               "precision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

// The text lives in one buffer per thread: the next call on that thread overwrites it, and longer
// text is cut to fit. Version 33 prints as 3.3.
const char* ContextDescription() {
    static thread_local char text[160];
    const int version = Version();
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::snprintf(text, sizeof text, "%s %d.%d%s on %s", IsGles() ? "GLES" : "GL", version / 10,
                  version % 10, IsGles() ? "" : " core", renderer ? renderer : "?");
    return text;
}

}  // namespace sf::gl
