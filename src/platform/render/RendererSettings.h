#pragma once

namespace sf {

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
    /// Keeps each frame in an off-screen image that ReadPixels and SaveScreenshot read; off,
    /// the frame is drawn straight into the window and cannot be read back.
    bool keepFrame = true;
};

}  // namespace sf
