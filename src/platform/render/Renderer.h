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
#include "platform/render/RendererSettings.h"

namespace sf {

class Engine;
class Window;
class Camera;
class DirectionalLight;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;
class PostProcessVolume;

/// Draws the loaded scenes through the active camera, then the 2D canvas, into an off-screen
/// frame that is shown in the window and can be saved as a picture. Added to an engine that
/// has a window; its Draw hook (skipped in headless runs) renders and presents a frame.
///
/// Frame: shadow map from the first directional light; sky gradient (or the camera's solid
/// colour); opaque meshes, lit, shadowed and fogged; see-through meshes, trails and particles,
/// farthest first; the post-processing look of the stack and the scene's volumes; the canvas
/// (overlay listeners draw into it first).
///
/// With batching on, opaque meshes of one shape are drawn together as instances (each keeps
/// its own colour and place), and each scene's static meshes (MeshRenderer::isStatic) are
/// merged once into one buffer. Meshes outside the view are skipped, and the shadow pass draws
/// only the casters whose shadow can fall into the view. A frame is prepared on the CPU first
/// and then handed to GL; the handing over (and showing) is bracketed by onSubmitBegin and
/// onSubmitEnd, with onFrameIssued between the last command and the showing, so tools can
/// tell the driver's costs from the frame's own.
class Renderer final : public EngineSystem {
public:
    struct Stats {
        int meshes = 0;     ///< meshes drawn in the view (merged static ones included)
        int particles = 0;  ///< particles drawn
        int canvasVertices = 0;
        bool cameraFound = false;
        int drawCalls = 0;        ///< GL draw calls of the frame, every pass and the 2D
        int shadowDrawCalls = 0;  ///< of which in the shadow map
        int shadowCasters = 0;    ///< meshes drawn into the shadow map
        int triangles = 0;        ///< 3D triangles: shadow map, view, particles and trails
        size_t targetBytes = 0;   ///< memory of the off-screen buffers
        int targetSamples = 0;    ///< samples per pixel of the scene buffer
        int shadowMapSize = 0;    ///< side of the shadow map in use (0: none)
    };

    /// The window's GL context must stay alive as long as the renderer.
    Renderer(Engine& engine, Window& window, RendererSettings settings = {});
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// False when the GL resources could not be made; the renderer then draws nothing.
    bool ok() const { return ok_; }
    const RendererSettings& settings() const { return settings_; }
    /// Takes effect from the next frame (buffers are made again when their sizes change).
    void SetSettings(const RendererSettings& settings) { settings_ = settings; }

    void Draw() override;
    /// Renders a frame off screen without showing it.
    void RenderFrame();
    /// Shows the last rendered frame in the window.
    void Present();
    /// Writes the last rendered frame (with its 2D drawing) to a PNG file; needs keepFrame.
    bool SaveScreenshot(const std::string& path) const;
    /// The last rendered frame as RGBA8 rows, top first; empty without keepFrame.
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
    /// Raised when a prepared frame starts to go to GL, once all its commands were handed to
    /// GL (a software renderer may still be drawing them), and after it was shown.
    Event<> onSubmitBegin;
    Event<> onFrameIssued;
    Event<> onSubmitEnd;

    /// The enabled camera with the highest depth in the loaded scenes, or null.
    Camera* FindActiveCamera() const;
    const Stats& lastFrameStats() const { return stats_; }

private:
    struct Impl;
    struct ViewSetup;
    void Gather();
    void GatherScene(Node& root);
    void PrepareView(const glm::ivec2& size, ViewSetup& view);
    void PrepareMeshes(const ViewSetup& view);
    void SubmitView(const glm::ivec2& size, const ViewSetup& view);
    void SubmitShadows(const ViewSetup& view);
    void SubmitPost(const glm::ivec2& size, const glm::ivec2& viewSize);

    Engine& engine_;
    Window& window_;
    RendererSettings settings_;
    Canvas2D canvas_;
    FontSet fonts_;
    PostProcessStack postProcess_;
    EnvironmentSettings defaultEnvironment_;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<ViewSetup> view_;
    Stats stats_;
    bool ok_ = false;
};

}  // namespace sf
