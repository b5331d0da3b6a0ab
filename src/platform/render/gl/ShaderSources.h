#pragma once

// Sources of the renderer's programs without their version line: they are written to the
// subset GLSL 3.30 core and GLSL ES 3.00 share, and Shader::Build puts the line (and, for ES,
// the default precisions) in front for the context at hand.
namespace sf::gl::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kFullscreenVertex;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kPostFragment;
extern const char* const kEffectVertex;
extern const char* const kEffectFragment;
extern const char* const kCanvasVertex;
extern const char* const kCanvasFragment;

}  // namespace sf::gl::shaders
