#pragma once

namespace sf {

/// The content record the windowed game reads its render settings from. The browser's are its
/// own, chosen by measuring there (docs/web.md).
#if defined(__EMSCRIPTEN__)
inline constexpr const char* kRendererSettingsPath = "RenderSettingsWeb";
#else
inline constexpr const char* kRendererSettingsPath = "RenderSettings";
#endif

/// How the renderer draws: read from the content's "RenderSettings" record by the windowed
/// game, defaults here.
struct RendererSettings {
    /// Side of the square shadow map in texels; 0 turns shadows off.
    int shadowMapSize = 2048;
    /// Multisampling of the 3D view (1: none). A phone's tiling GPU resolves samples on chip,
    /// so 4 costs little there; a software renderer pays for every sample.
    int msaaSamples = 4;
    /// Draws meshes that share a shape as one instanced call and the static geometry of each
    /// scene as one merged mesh; off draws one call per mesh per pass (for comparison).
    bool batching = true;
    /// A shape is drawn with its low-detail mesh once it is farther from the camera than this
    /// many times its bounding radius (a ball twice as far; 0: always full detail). Shadows
    /// always use low detail.
    float lodScale = 60.0f;
    /// Share of the screen's resolution, in each direction, at which the 3D view is drawn (0.25
    /// to 1): the view is scaled up into the window, and the 2D screens on top of it stay
    /// sharp at the full resolution. Below 1 a phone's GPU shades far fewer pixels.
    float renderScale = 1.0f;
    /// Keeps each frame in an off-screen image that ReadPixels and SaveScreenshot read; off,
    /// the frame is drawn straight into the window and cannot be read back.
    bool keepFrame = true;
};

}  // namespace sf
