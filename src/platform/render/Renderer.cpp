#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/Image.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/Window.h"
#include "platform/render/gl/CanvasPass.h"
#include "platform/render/gl/EffectPass.h"
#include "platform/render/gl/GlCheck.h"
#include "platform/render/gl/MeshCache.h"
#include "platform/render/gl/RenderTargets.h"
#include "platform/render/gl/Shader.h"
#include "platform/render/gl/ShaderSources.h"

namespace sf {

struct Renderer::Impl {
    gl::RenderTargets targets;
    gl::MeshCache meshes;
    gl::Shader meshShader, shadowShader, skyShader, postShader;
    gl::EffectPass effects;
    gl::CanvasPass canvas;
    GLuint emptyVao = 0;

    // Gathered each frame; the vectors keep their capacity.
    std::vector<Camera*> cameras;
    std::vector<DirectionalLight*> lights;
    std::vector<MeshRenderer*> meshRenderers;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<TrailRenderer*> trails;
    std::vector<PostProcessVolume*> volumes;
    std::vector<Environment*> environments;
    std::vector<PostProcessLayer> layers;

    struct Draw {
        const MeshRenderer* renderer;
        glm::mat4 model;
        glm::mat3 normal;
        const gl::MeshCache::Mesh* mesh;
        float distance;
    };
    std::vector<Draw> opaque, transparent;

    void Release() {
        targets.Release();
        meshes.Release();
        meshShader.Release();
        shadowShader.Release();
        skyShader.Release();
        postShader.Release();
        effects.Release();
        canvas.Release();
        if (emptyVao)
            glDeleteVertexArrays(1, &emptyVao);
        emptyVao = 0;
    }
};

namespace {

template <class F>
void VisitActive(Node& n, F& visit) {
    if (!n.activeInHierarchy())
        return;
    visit(n);
    for (const auto& c : n.children())
        VisitActive(*c, visit);
}

/// World matrix of a renderer's shape and its normal matrix; false when it has no area.
bool ShapeMatrices(const MeshRenderer& r, glm::mat4& model, glm::mat3& normal, float& aspect) {
    glm::vec3 bounds(1.0f);
    aspect = 1.0f;
    if (r.primitive == Primitive::Capsule) {
        aspect =
            CapsuleAspectStep(r.size.y / std::max({std::abs(r.size.x), std::abs(r.size.z), 1e-4f}));
        bounds.y = aspect;
    }
    const glm::vec3 scale = r.size / bounds;
    const glm::mat4 world = r.node()->localToWorld();
    const glm::mat3 w3(world);
    const float det = glm::determinant(w3);
    if (!(std::abs(det) > 1e-12f))
        return false;
    model = glm::scale(glm::translate(world, r.offset), scale);
    glm::vec3 inv;
    for (int i = 0; i < 3; ++i)
        inv[i] = std::abs(scale[i]) > 1e-6f ? 1.0f / scale[i] : 1.0f;
    normal = glm::inverseTranspose(w3) * glm::mat3(glm::scale(glm::mat4(1.0f), inv));
    return true;
}

}  // namespace

Renderer::Renderer(Engine& engine, Window& window, RendererSettings settings)
    : engine_(engine),
      window_(window),
      settings_(settings),
      canvas_(&fonts_),
      impl_(std::make_unique<Impl>()) {
    fonts_.LoadDefaults();
    window_.MakeCurrent();
    Impl& m = *impl_;
    ok_ =
        m.meshShader.Build("mesh", gl::shaders::kMeshVertex, gl::shaders::kMeshFragment) &&
        m.shadowShader.Build("shadow", gl::shaders::kShadowVertex, gl::shaders::kShadowFragment) &&
        m.skyShader.Build("sky", gl::shaders::kFullscreenVertex, gl::shaders::kSkyFragment) &&
        m.postShader.Build("post", gl::shaders::kFullscreenVertex, gl::shaders::kPostFragment) &&
        m.effects.Init() && m.canvas.Init();
    glGenVertexArrays(1, &m.emptyVao);
    gl::CheckErrors("renderer init");
    if (!ok_)
        Log::Error("[Renderer] could not build its shaders; nothing will be drawn");
}

Renderer::~Renderer() {
    window_.MakeCurrent();
    impl_->Release();
    gl::CheckErrors("renderer release");
}

glm::ivec2 Renderer::frameSize() const {
    return window_.drawableSize();
}

void Renderer::Gather() {
    Impl& m = *impl_;
    m.cameras.clear();
    m.lights.clear();
    m.meshRenderers.clear();
    m.particleSystems.clear();
    m.trails.clear();
    m.volumes.clear();
    m.environments.clear();
    auto visit = [&](Node& n) {
        for (const auto& c : n.components()) {
            if (!c->enabled())
                continue;
            auto* rc = dynamic_cast<RenderComponent*>(c.get());
            if (!rc)
                continue;
            switch (rc->renderKind()) {
                case RenderKind::Camera:
                    m.cameras.push_back(static_cast<Camera*>(rc));
                    break;
                case RenderKind::Light:
                    m.lights.push_back(static_cast<DirectionalLight*>(rc));
                    break;
                case RenderKind::Mesh:
                    m.meshRenderers.push_back(static_cast<MeshRenderer*>(rc));
                    break;
                case RenderKind::Particles:
                    m.particleSystems.push_back(static_cast<ParticleSystem*>(rc));
                    break;
                case RenderKind::Trail:
                    m.trails.push_back(static_cast<TrailRenderer*>(rc));
                    break;
                case RenderKind::PostProcessVolume:
                    m.volumes.push_back(static_cast<PostProcessVolume*>(rc));
                    break;
                case RenderKind::Environment:
                    m.environments.push_back(static_cast<Environment*>(rc));
                    break;
            }
        }
    };
    for (const auto& scene : engine_.scenes())
        for (const auto& root : scene->roots())
            VisitActive(*root, visit);
    for (const auto& root : engine_.persistentScene().roots())
        VisitActive(*root, visit);
}

Camera* Renderer::FindActiveCamera() const {
    Camera* best = nullptr;
    auto visit = [&](Node& n) {
        for (const auto& c : n.components())
            if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->enabled())
                if (!best || cam->depth > best->depth)
                    best = cam;
    };
    for (const auto& scene : engine_.scenes())
        for (const auto& root : scene->roots())
            VisitActive(*root, visit);
    for (const auto& root : engine_.persistentScene().roots())
        VisitActive(*root, visit);
    return best;
}

void Renderer::RenderShadows(const glm::mat4& lightViewProjection) {
    Impl& m = *impl_;
    const int s = m.targets.shadowSize();
    glBindFramebuffer(GL_FRAMEBUFFER, m.targets.shadowFbo);
    glViewport(0, 0, s, s);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Both faces cast, so single-sided planes and open shapes still throw a shadow.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    m.shadowShader.Use();
    m.shadowShader.Set("uLightViewProjection", lightViewProjection);
    for (const auto& d : m.opaque) {
        if (!d.renderer->castShadows)
            continue;
        m.shadowShader.Set("uModel", d.model);
        glBindVertexArray(d.mesh->vao);
        glDrawArrays(GL_TRIANGLES, 0, d.mesh->count);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    gl::CheckErrors("shadow pass");
}

void Renderer::RenderView(const glm::ivec2& size) {
    Impl& m = *impl_;
    const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    Camera* cam = nullptr;
    for (Camera* c : m.cameras)
        if (!cam || c->depth > cam->depth)
            cam = c;
    const EnvironmentSettings& env =
        m.environments.empty() ? defaultEnvironment_ : m.environments.front()->settings;
    const DirectionalLight* light = m.lights.empty() ? nullptr : m.lights.front();
    stats_.cameraFound = cam != nullptr;

    glBindFramebuffer(GL_FRAMEBUFFER, m.targets.sceneFbo);
    glViewport(0, 0, size.x, size.y);
    glDepthMask(GL_TRUE);
    if (!cam) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    const Color bg = cam->backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const glm::mat4 view = cam->ViewMatrix();
    const glm::mat4 projection = cam->ProjectionMatrix(aspect);
    const glm::vec3 eye = cam->node()->position();

    // Shapes in view order: opaque ones, then see-through ones farthest first.
    m.opaque.clear();
    m.transparent.clear();
    for (const MeshRenderer* r : m.meshRenderers) {
        if (!r->visible || r->color.a <= 0.0f)
            continue;
        Impl::Draw d{r, {}, {}, nullptr, 0.0f};
        float aspectStep = 1.0f;
        if (!ShapeMatrices(*r, d.model, d.normal, aspectStep))
            continue;
        d.mesh = &m.meshes.Get(r->primitive, aspectStep);
        d.distance = glm::distance(glm::vec3(d.model[3]), eye);
        (r->color.a < 0.999f ? m.transparent : m.opaque).push_back(d);
    }
    std::stable_sort(m.transparent.begin(), m.transparent.end(),
                     [](const auto& a, const auto& b) { return a.distance > b.distance; });

    // Shadow map around the part of the course in front of the camera.
    glm::mat4 lightViewProjection(1.0f);
    const bool shadows =
        light && light->castShadows && m.targets.shadowSize() > 0 && light->shadowStrength > 0.0f;
    if (shadows) {
        const Node& ln = *light->node();
        const glm::vec3 dir = ln.forward(), right = ln.right(), up = ln.up();
        const float sd = std::max(light->shadowDistance, 1.0f);
        glm::vec3 focus = eye + cam->node()->forward() * (sd * 0.6f);
        // Snap to whole texels so the shadow edges do not crawl as the camera moves.
        const float texel = 2.0f * sd / static_cast<float>(m.targets.shadowSize());
        const float fx = glm::dot(focus, right), fy = glm::dot(focus, up);
        focus += right * (std::round(fx / texel) * texel - fx) +
                 up * (std::round(fy / texel) * texel - fy);
        const glm::mat4 lightView = ViewMatrixFromPose(focus - dir * (sd * 3.0f), right, up, dir);
        lightViewProjection = glm::ortho(-sd, sd, -sd, sd, 0.0f, sd * 6.0f) * lightView;
        RenderShadows(lightViewProjection);
        glBindFramebuffer(GL_FRAMEBUFFER, m.targets.sceneFbo);
        glViewport(0, 0, size.x, size.y);
    }

    if (cam->clearMode == CameraClear::Sky) {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        m.skyShader.Use();
        m.skyShader.Set("uInverseViewProjection", glm::inverse(projection * view));
        m.skyShader.Set("uTop", glm::vec3(env.skyTop));
        m.skyShader.Set("uHorizon", glm::vec3(env.skyHorizon));
        m.skyShader.Set("uBottom", glm::vec3(env.skyBottom));
        glBindVertexArray(m.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The view matrix mirrors the engine's left-handed frame, so outside faces turn clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    gl::Shader& s = m.meshShader;
    s.Use();
    s.Set("uView", view);
    s.Set("uProjection", projection);
    s.Set("uLightViewProjection", lightViewProjection);
    const glm::vec3 lightDir = light ? light->node()->forward() : glm::vec3(0, -1, 0);
    s.Set("uLightDirection", lightDir);
    s.Set("uLightColor", light ? light->color * light->intensity : glm::vec3(0.0f));
    s.Set("uAmbient", light ? light->ambient : glm::vec3(1.0f));
    s.Set("uShadowStrength", shadows ? std::clamp(light->shadowStrength, 0.0f, 1.0f) : 0.0f);
    s.Set("uShadowMap", 1);
    s.Set("uShadowTexel",
          glm::vec2(m.targets.shadowSize() > 0 ? 1.0f / m.targets.shadowSize() : 0.0f));
    s.Set("uFog", env.fog ? 1 : 0);
    s.Set("uFogColor", glm::vec3(env.fogColor));
    s.Set("uFogRange", glm::vec2(env.fogStart, env.fogEnd));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m.targets.shadowTexture);
    glActiveTexture(GL_TEXTURE0);
    auto drawMesh = [&](const Impl::Draw& d) {
        s.Set("uModel", d.model);
        s.Set("uNormalMatrix", d.normal);
        s.Set("uColor", d.renderer->color);
        s.Set("uEmissive", d.renderer->emissive);
        s.Set("uShadows", shadows && d.renderer->receiveShadows ? 1 : 0);
        glBindVertexArray(d.mesh->vao);
        glDrawArrays(GL_TRIANGLES, 0, d.mesh->count);
    };
    for (const auto& d : m.opaque)
        drawMesh(d);
    if (!m.transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const auto& d : m.transparent)
            drawMesh(d);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    stats_.meshes = static_cast<int>(m.opaque.size() + m.transparent.size());
    gl::CheckErrors("mesh pass");

    const Node& cn = *cam->node();
    m.effects.Begin(eye, cn.right(), cn.up());
    for (const TrailRenderer* t : m.trails)
        m.effects.Add(*t, engine_.time());
    for (const ParticleSystem* p : m.particleSystems)
        m.effects.Add(*p);
    m.effects.Draw(view, projection, env);
    stats_.particles = m.effects.particleCount();
}

void Renderer::RenderFrame() {
    if (!ok_)
        return;
    Impl& m = *impl_;
    window_.MakeCurrent();
    window_.SetKeepAwake(engine_.keepAwake());
    if (Input* input = engine_.GetSystem<Input>()) {
        // Pointer positions and the canvas share the window's units.
        const glm::ivec2 units = window_.size();
        if (input->screenWidth() != units.x || input->screenHeight() != units.y)
            input->SetScreenSize(units.x, units.y);
    }
    const glm::ivec2 size = window_.drawableSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    if (!m.targets.Ensure(size, settings_.msaaSamples, std::max(settings_.shadowMapSize, 0)))
        return;
    stats_ = {};
    Gather();
    RenderView(size);

    if (m.targets.resolveFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.targets.sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m.targets.resolveFbo);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }

    // Post-processing into the final image.
    m.layers.clear();
    for (const PostProcessVolume* v : m.volumes)
        m.layers.push_back({&v->settings, v->weight, v->priority});
    const PostProcessSettings look = postProcess_.Evaluate(m.layers);
    glBindFramebuffer(GL_FRAMEBUFFER, m.targets.finalFbo);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    gl::Shader& p = m.postShader;
    p.Use();
    p.Set("uScene", 0);
    p.Set("uExposure", look.exposure);
    p.Set("uContrast", look.contrast);
    p.Set("uSaturation", look.saturation);
    p.Set("uTint", look.tint);
    p.Set("uHueShift", glm::radians(look.hueShift));
    p.Set("uChromaticAberration", std::clamp(look.chromaticAberration, 0.0f, 1.0f));
    p.Set("uLensDistortion", std::clamp(look.lensDistortion, -1.0f, 1.0f));
    p.Set("uVignette", look.vignette);
    p.Set("uVignetteSmoothness", std::clamp(look.vignetteSmoothness, 0.0f, 1.0f));
    p.Set("uVignetteColor", look.vignetteColor);
    p.Set("uAspect", static_cast<float>(size.x) / static_cast<float>(size.y));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m.targets.resolveTexture);
    glBindVertexArray(m.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    gl::CheckErrors("post pass");

    // 2D on top, in window units like pointer positions.
    canvas_.SetSize(glm::vec2(window_.size()));
    onDrawOverlay.Invoke(canvas_);
    m.canvas.Draw(canvas_, size.x, size.y);
    stats_.canvasVertices = static_cast<int>(canvas_.vertices().size());
    canvas_.Clear();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::CheckErrors("frame");
}

void Renderer::Present() {
    if (!ok_ || !impl_->targets.finalFbo)
        return;
    const glm::ivec2 src = impl_->targets.size();
    const glm::ivec2 dst = window_.drawableSize();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->targets.finalFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, src.x, src.y, 0, 0, dst.x, dst.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    window_.SwapBuffers();
    gl::CheckErrors("present");
}

void Renderer::Draw() {
    RenderFrame();
    Present();
}

std::vector<uint8_t> Renderer::ReadPixels() const {
    std::vector<uint8_t> rows;
    if (!ok_ || !impl_->targets.finalFbo)
        return rows;
    const glm::ivec2 size = impl_->targets.size();
    const size_t stride = static_cast<size_t>(size.x) * 4;
    std::vector<uint8_t> bottomUp(stride * size.y);
    window_.MakeCurrent();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->targets.finalFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl::CheckErrors("read pixels");
    rows.resize(bottomUp.size());
    for (int y = 0; y < size.y; ++y)
        std::copy_n(bottomUp.data() + stride * (size.y - 1 - y), stride, rows.data() + stride * y);
    for (size_t i = 3; i < rows.size(); i += 4)
        rows[i] = 255;  // the frame is opaque
    return rows;
}

bool Renderer::SaveScreenshot(const std::string& path) const {
    const std::vector<uint8_t> px = ReadPixels();
    if (px.empty()) {
        Log::Warning("[Renderer] no frame to save to '" + path + "'");
        return false;
    }
    const glm::ivec2 size = impl_->targets.size();
    return WritePng(path, size.x, size.y, px.data());
}

}  // namespace sf
