#pragma once

namespace sf::gl {

/// Whether the current context is OpenGL ES (3.0 or later) rather than desktop GL core.
bool IsGles();
/// The first lines of every shader for the current context: its GLSL version and, for ES,
/// the default precisions.
const char* ShaderPreamble();
/// "GL 3.3 core" or "GLES 3.0" and the renderer's name, for logs and benchmark output.
const char* ContextDescription();

}  // namespace sf::gl
