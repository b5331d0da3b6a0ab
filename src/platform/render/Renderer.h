#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/core/EngineSystem.h"
#include "platform/core/Event.h"
#include "platform/render/Canvas2D.h"
#include "platform/render/Environment.h"
#include "platform/render/Font.h"
#include "platform/render/PostProcessStack.h"

namespace sf {

class Engine;
class Window;
class Camera;
class DirectionalLight;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;
class PostProcessVolume;

struct RendererSettings {
    /// Side of the square shadow map in texels; 0 turns shadows off.
    int shadowMapSize = 2048;
    /// Multisampling of the 3D view (1: none).
    int msaaSamples = 4;
};

/// Draws the loaded scenes through the active camera, then the 2D canvas, into an off-screen
/// frame that is shown in the window and can be saved as a picture. Added to an engine that
/// has a window; its Draw hook (skipped in headless runs) renders and presents a frame.
///
/// Frame: shadow map from the first directional light; sky gradient (or the camera's solid
/// colour); opaque meshes, lit, shadowed and fogged; see-through meshes, trails and particles,
/// farthest first; the post-processing look of the stack and the scene's volumes; the canvas
/// (overlay listeners draw into it first).
class Renderer final : public EngineSystem {
public:
    struct Stats {
        int meshes = 0;     ///< meshes drawn in the view
        int particles = 0;  ///< particles drawn
        int canvasVertices = 0;
        bool cameraFound = false;
    };

    /// The window's GL context must stay alive as long as the renderer.
    Renderer(Engine& engine, Window& window, RendererSettings settings = {});
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// False when the GL resources could not be made; the renderer then draws nothing.
    bool ok() const { return ok_; }

    void Draw() override;
    /// Renders a frame off screen without showing it.
    void RenderFrame();
    /// Shows the last rendered frame in the window.
    void Present();
    /// Writes the last rendered frame (with its 2D drawing) to a PNG file.
    bool SaveScreenshot(const std::string& path) const;
    /// The last rendered frame as RGBA8 rows, top first.
    std::vector<uint8_t> ReadPixels() const;

    /// Frame size in pixels.
    glm::ivec2 frameSize() const;
    /// The 2D canvas; its size is the window's in screen units, the units of pointer positions
    /// (the Input system's screen size is kept in step when there is one).
    Canvas2D& canvas() { return canvas_; }
    FontSet& fonts() { return fonts_; }
    PostProcessStack& postProcess() { return postProcess_; }
    /// Sky and fog used when no Environment component is active.
    EnvironmentSettings& defaultEnvironment() { return defaultEnvironment_; }
    /// Raised while a frame is rendered, after the 3D view, to draw on the canvas. Systems that
    /// draw into the canvas from their own Draw hook must be added before the renderer, or
    /// their drawing shows a frame late.
    Event<Canvas2D&> onDrawOverlay;

    /// The enabled camera with the highest depth in the loaded scenes, or null.
    Camera* FindActiveCamera() const;
    const Stats& lastFrameStats() const { return stats_; }

private:
    struct Impl;
    void Gather();
    void RenderShadows(const glm::mat4& lightViewProjection);
    void RenderView(const glm::ivec2& size);

    Engine& engine_;
    Window& window_;
    RendererSettings settings_;
    Canvas2D canvas_;
    FontSet fonts_;
    PostProcessStack postProcess_;
    EnvironmentSettings defaultEnvironment_;
    std::unique_ptr<Impl> impl_;
    Stats stats_;
    bool ok_ = false;
};

}  // namespace sf
