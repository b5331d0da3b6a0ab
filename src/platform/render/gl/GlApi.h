#pragma once
// The GL functions and constants the renderer calls, from whichever loader the platform has:
// libepoxy on the desktop (GL 3.3 core or GLES 3.0, resolved at run time), the browser's
// WebGL 2 through emscripten's GLES 3 headers. Include this, never a loader's header.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
// After gl3.h: the extension header of GLES 2 carries the few names GLES 3 shares with it.
#include <GLES2/gl2ext.h>
#else
#include <epoxy/gl.h>
#endif

namespace sf::gl {

/// Whether the current context is desktop GL (not OpenGL ES or WebGL).
bool IsDesktopGl();
/// The current context's version, times ten (33 for 3.3, 30 for GLES 3.0 and WebGL 2).
int Version();
/// Whether the current context offers the extension, e.g. "GL_ARB_ES2_compatibility".
bool HasExtension(const char* name);

}  // namespace sf::gl
