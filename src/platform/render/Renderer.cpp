#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include "platform/render/gl/GlApi.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorGrade.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/Frustum.h"
#include "platform/render/Image.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/Window.h"
#include "platform/render/gl/CanvasPass.h"
#include "platform/render/gl/EffectPass.h"
#include "platform/render/gl/GlCheck.h"
#include "platform/render/gl/InstanceLayout.h"
#include "platform/render/gl/MeshCache.h"
#include "platform/render/gl/RenderTargets.h"
#include "platform/render/gl/Shader.h"
#include "platform/render/gl/ShaderSources.h"
#include "platform/render/gl/StaticBatch.h"
#include "platform/render/gl/StreamBuffer.h"

namespace sf {

/// What the frame sees, worked out on the CPU before anything goes to GL.
struct Renderer::ViewSetup {
    Camera* camera = nullptr;
    const DirectionalLight* light = nullptr;
    const EnvironmentSettings* env = nullptr;
    glm::mat4 view{1.0f}, projection{1.0f}, lightViewProjection{1.0f};
    glm::vec3 eye{0.0f};
    Frustum frustum{};
    bool shadows = false;
    int shadowSize = 0;
    PostProcessSettings look;
};

struct Renderer::Impl {
    gl::RenderTargets targets;
    gl::MeshCache meshes;
    gl::Shader meshShader, shadowShader, skyShader;
    gl::Shader postShader;        // with the lens effects
    gl::Shader plainPostShader;   // without: most frames
    gl::Shader scaledPostShader;  // without, from a 3D view drawn smaller than the screen
    gl::EffectPass effects;
    gl::CanvasPass canvas;
    gl::StreamBuffer instanceStream;
    GLuint emptyVao = 0;
    GLuint identityInstance = 0;

    // Gathered each frame; the vectors keep their capacity.
    std::vector<Camera*> cameras;
    std::vector<DirectionalLight*> lights;
    std::vector<MeshRenderer*> meshRenderers;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<TrailRenderer*> trails;
    std::vector<PostProcessVolume*> volumes;
    std::vector<Environment*> environments;
    std::vector<PostProcessLayer> layers;

    /// The merged static meshes of one loaded scene.
    struct StaticScene {
        int scene = 0;  // handle
        uint64_t signature = 0;
        bool seen = false;
        std::unique_ptr<gl::StaticBatch> batch;
    };
    std::vector<StaticScene> staticScenes;
    std::vector<MeshRenderer*> staticRenderers;  // of the scene being gathered
    std::vector<gl::StaticBatch::Part> staticParts;

    /// A mesh of this frame.
    struct Item {
        const MeshRenderer* renderer;
        const gl::MeshCache::Mesh* mesh;     // for the view, at the detail its distance calls for
        const gl::MeshCache::Mesh* lowMesh;  // for the shadow map
        gl::Instance instance;
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
        float apparentRadius = 0.0f;
        float distance = 0.0f;
    };
    std::vector<Item> items;
    /// A run of instances of one mesh in the instance buffer.
    struct Batch {
        const gl::MeshCache::Mesh* mesh;
        uint32_t first, count;
        float nearest;  // distance from the eye of its nearest instance
    };
    std::vector<Batch> opaqueBatches, transparentBatches, shadowBatches;
    std::vector<uint32_t> order;  // scratch: item indices being sorted
    std::vector<gl::Instance> instances;
    GLuint instanceBuffer = 0;  // this frame's upload of `instances`

    /// Room for `n` meshes in the lists of a frame. Reserved memory is not resident until it
    /// is used, so generous room up front costs nothing, and the objects a pool wakes in play
    /// then take no allocation.
    void Reserve(size_t n) {
        meshRenderers.reserve(n);
        particleSystems.reserve(n / 4);
        trails.reserve(n / 4);
        items.reserve(n);
        order.reserve(n);
        instances.reserve(2 * n);  // one for the view and one for the shadow map
        opaqueBatches.reserve(n);
        transparentBatches.reserve(n);
        shadowBatches.reserve(n);
    }

    void Release() {
        targets.Release();
        meshes.Release();
        meshShader.Release();
        shadowShader.Release();
        skyShader.Release();
        postShader.Release();
        plainPostShader.Release();
        scaledPostShader.Release();
        effects.Release();
        canvas.Release();
        instanceStream.Release();
        staticScenes.clear();
        if (emptyVao)
            glDeleteVertexArrays(1, &emptyVao);
        if (identityInstance)
            glDeleteBuffers(1, &identityInstance);
        emptyVao = identityInstance = 0;
    }
};

namespace {

/// Tells the GPU that the attachments' contents are no longer needed (GLES 3.0 and WebGL 2,
/// desktop GL from 4.3): a tiling GPU then neither writes them out nor reads them back in.
/// Framebuffer 0 is the window's, whose attachment is GL_COLOR.
void Invalidate(GLenum target, GLuint framebuffer, const GLenum* attachments, GLsizei count) {
    static const bool supported =
        !gl::IsDesktopGl() || gl::Version() >= 43 || gl::HasExtension("GL_ARB_invalidate_subdata");
    if (!supported)
        return;
    glBindFramebuffer(target, framebuffer);
    glInvalidateFramebuffer(target, count, attachments);
}

}  // namespace

namespace {

/// Meshes a frame has room for from the start (a stage holds several hundred); more are
/// made room for as they come.
constexpr size_t kMeshRoom = 4096;

template <class F>
void VisitActive(Node& n, F& visit) {
    if (!n.activeInHierarchy())
        return;
    visit(n);
    for (const auto& c : n.children())
        VisitActive(*c, visit);
}

/// World matrix of a renderer's shape; false when it has no area. `bounds` is the mesh's own
/// size (capsules are taller than wide).
bool ShapeMatrix(const MeshRenderer& r, glm::mat4& model, float& aspect, glm::vec3& bounds) {
    bounds = glm::vec3(1.0f);
    aspect = 1.0f;
    if (r.primitive == Primitive::Capsule) {
        aspect =
            CapsuleAspectStep(r.size.y / std::max({std::abs(r.size.x), std::abs(r.size.z), 1e-4f}));
        bounds.y = aspect;
    }
    const glm::vec3 scale = r.size / bounds;
    const glm::mat4 world = r.node()->localToWorld();
    const float det = glm::determinant(glm::mat3(world));
    if (!(std::abs(det) > 1e-12f))
        return false;
    model = glm::scale(glm::translate(world, r.offset), scale);
    return true;
}

gl::Instance MakeInstance(const MeshRenderer& r, const glm::mat4& model) {
    return {model, glm::vec4(r.color), glm::vec4(r.emissive, r.receiveShadows ? 1.0f : 0.0f)};
}

/// A radius around the shape's centre that holds all of it, even when sheared.
float BoundingRadius(const glm::mat4& model, const glm::vec3& bounds) {
    return 0.5f * (glm::length(glm::vec3(model[0])) * bounds.x +
                   glm::length(glm::vec3(model[1])) * bounds.y +
                   glm::length(glm::vec3(model[2])) * bounds.z);
}

/// Half the diagonal of the shape's box: its size as the eye sees it, for the detail level.
float ApparentRadius(const glm::mat4& model, const glm::vec3& bounds) {
    return 0.5f * glm::length(glm::vec3(glm::length(glm::vec3(model[0])) * bounds.x,
                                        glm::length(glm::vec3(model[1])) * bounds.y,
                                        glm::length(glm::vec3(model[2])) * bounds.z));
}

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

}  // namespace

Renderer::Renderer(Engine& engine, Window& window, RendererSettings settings)
    : engine_(engine),
      window_(window),
      settings_(settings),
      canvas_(&fonts_),
      impl_(std::make_unique<Impl>()),
      view_(std::make_unique<ViewSetup>()) {
    fonts_.LoadDefaults();
    fonts_.BakeAscii();  // the HUD's text then bakes nothing in play
    window_.MakeCurrent();
    Impl& m = *impl_;
    m.Reserve(kMeshRoom);
    ok_ =
        m.meshShader.Build("mesh", gl::shaders::kMeshVertex, gl::shaders::kMeshFragment) &&
        m.shadowShader.Build("shadow", gl::shaders::kShadowVertex, gl::shaders::kShadowFragment) &&
        m.skyShader.Build("sky", gl::shaders::kSkyVertex, gl::shaders::kSkyFragment) &&
        m.postShader.Build("post", gl::shaders::kFullscreenVertex, gl::shaders::kPostFragment,
                           "#define LENS_EFFECTS\n") &&
        m.plainPostShader.Build("post", gl::shaders::kFullscreenVertex,
                                gl::shaders::kPostFragment) &&
        m.scaledPostShader.Build("post", gl::shaders::kFullscreenVertex, gl::shaders::kPostFragment,
                                 "#define SCALED_VIEW\n") &&
        m.effects.Init() && m.canvas.Init();
    glGenVertexArrays(1, &m.emptyVao);
    const gl::Instance identity{glm::mat4(1.0f), glm::vec4(1.0f), glm::vec4(0.0f)};
    glGenBuffers(1, &m.identityInstance);
    glBindBuffer(GL_ARRAY_BUFFER, m.identityInstance);
    glBufferData(GL_ARRAY_BUFFER, sizeof identity, &identity, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Every program is built: the compiler's tables (about 6 MB in Mesa) can go. A later
    // build would bring them back. GLES has the call from 2.0, desktop GL from 4.1.
    if (!gl::IsDesktopGl() || gl::Version() >= 41 || gl::HasExtension("GL_ARB_ES2_compatibility"))
        glReleaseShaderCompiler();
    if (ok_)
        m.meshes.BuildAll();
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

void Renderer::GatherScene(Node& root) {
    Impl& m = *impl_;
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
                case RenderKind::Mesh: {
                    auto* mr = static_cast<MeshRenderer*>(rc);
                    const bool merged = mr->isStatic && mr->visible && mr->color.a >= 0.999f;
                    (merged ? m.staticRenderers : m.meshRenderers).push_back(mr);
                    break;
                }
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
    VisitActive(root, visit);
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
    for (auto& s : m.staticScenes)
        s.seen = false;
    // Each scene's static meshes are compared with what its merged batch holds: a scene
    // loaded, unloaded or with static meshes turned on or off is merged again. Without
    // batching they are drawn one by one, and the merged batch waits unused.
    auto scene = [&](const Scene& sc) {
        m.staticRenderers.clear();
        for (const auto& root : sc.roots())
            GatherScene(*root);
        if (m.staticRenderers.empty())
            return;
        if (!settings_.batching)
            m.meshRenderers.insert(m.meshRenderers.end(), m.staticRenderers.begin(),
                                   m.staticRenderers.end());
        uint64_t signature = m.staticRenderers.size();
        for (const MeshRenderer* r : m.staticRenderers)
            signature = Mix(signature, reinterpret_cast<uintptr_t>(r));
        Impl::StaticScene* entry = nullptr;
        for (auto& s : m.staticScenes)
            if (s.scene == sc.handle())
                entry = &s;
        if (!entry) {
            m.staticScenes.push_back({sc.handle(), 0, false, std::make_unique<gl::StaticBatch>()});
            entry = &m.staticScenes.back();
        }
        entry->seen = true;
        if (entry->signature == signature && !entry->batch->empty())
            return;
        entry->signature = signature;
        m.staticParts.clear();
        for (const MeshRenderer* r : m.staticRenderers) {
            glm::mat4 model;
            glm::vec3 bounds;
            float aspect = 1.0f;
            if (ShapeMatrix(*r, model, aspect, bounds))
                m.staticParts.push_back(
                    {r->primitive, aspect, MakeInstance(*r, model), r->castShadows});
        }
        entry->batch->Build(m.staticParts, m.identityInstance);
    };
    for (const auto& sc : engine_.scenes())
        scene(*sc);
    scene(engine_.persistentScene());
    std::erase_if(m.staticScenes, [](const Impl::StaticScene& s) { return !s.seen; });
    // Headroom, as in PrepareMeshes.
    auto room = [](auto& list) {
        if (list.capacity() < 2 * list.size())
            list.reserve(2 * list.size());
    };
    room(m.meshRenderers);
    room(m.particleSystems);
    room(m.trails);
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

void Renderer::PrepareView(const glm::ivec2& size, ViewSetup& v) {
    Impl& m = *impl_;
    const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    v.camera = nullptr;
    for (Camera* c : m.cameras)
        if (!v.camera || c->depth > v.camera->depth)
            v.camera = c;
    v.env = m.environments.empty() ? &defaultEnvironment_ : &m.environments.front()->settings;
    v.light = m.lights.empty() ? nullptr : m.lights.front();
    stats_.cameraFound = v.camera != nullptr;

    m.layers.clear();
    for (const PostProcessVolume* vol : m.volumes)
        m.layers.push_back({&vol->settings, vol->weight, vol->priority});
    v.look = postProcess_.Evaluate(m.layers);

    // A shadow map only while a light casts shadows into a view.
    const int shadowSize = std::max(settings_.shadowMapSize, 0);
    v.shadows = v.camera && v.light && v.light->castShadows && shadowSize > 0 &&
                v.light->shadowStrength > 0.0f;
    v.shadowSize = v.shadows ? shadowSize : 0;
    if (!v.camera)
        return;
    v.view = v.camera->ViewMatrix();
    v.projection = v.camera->ProjectionMatrix(aspect);
    v.eye = v.camera->node()->position();
    v.frustum = Frustum::FromMatrix(v.projection * v.view);
    v.lightViewProjection = glm::mat4(1.0f);
    if (v.shadows) {
        // Shadow map around the part of the course in front of the camera.
        const Node& ln = *v.light->node();
        const glm::vec3 dir = ln.forward(), right = ln.right(), up = ln.up();
        const float sd = std::max(v.light->shadowDistance, 1.0f);
        glm::vec3 focus = v.eye + v.camera->node()->forward() * (sd * 0.6f);
        // Snap to whole texels so the shadow edges do not crawl as the camera moves.
        const float texel = 2.0f * sd / static_cast<float>(shadowSize);
        const float fx = glm::dot(focus, right), fy = glm::dot(focus, up);
        focus += right * (std::round(fx / texel) * texel - fx) +
                 up * (std::round(fy / texel) * texel - fy);
        const glm::mat4 lightView = ViewMatrixFromPose(focus - dir * (sd * 3.0f), right, up, dir);
        v.lightViewProjection = glm::ortho(-sd, sd, -sd, sd, 0.0f, sd * 6.0f) * lightView;
    }
}

void Renderer::PrepareMeshes(const ViewSetup& v) {
    Impl& m = *impl_;
    m.items.clear();
    m.instances.clear();
    m.opaqueBatches.clear();
    m.transparentBatches.clear();
    m.shadowBatches.clear();
    if (!v.camera)
        return;
    // Beyond the room reserved up front, room for twice the meshes there are.
    if (m.items.capacity() < m.meshRenderers.size())
        m.Reserve(2 * m.meshRenderers.size());
    const float lodScale = std::max(settings_.lodScale, 0.0f);
    for (const MeshRenderer* r : m.meshRenderers) {
        if (!r->visible || r->color.a <= 0.0f)
            continue;
        glm::mat4 model;
        glm::vec3 bounds;
        float aspect = 1.0f;
        if (!ShapeMatrix(*r, model, aspect, bounds))
            continue;
        Impl::Item it;
        it.renderer = r;
        it.instance = MakeInstance(*r, model);
        it.centre = glm::vec3(model[3]);
        it.radius = BoundingRadius(model, bounds);
        it.apparentRadius = ApparentRadius(model, bounds);
        it.distance = glm::distance(it.centre, v.eye);
        // A ball's low detail shows sooner than a rod's: it turns at twice the distance.
        const float turn = r->primitive == Primitive::Sphere ? 2.0f * lodScale : lodScale;
        const bool far = lodScale > 0.0f && it.distance > turn * it.apparentRadius;
        it.lowMesh = &m.meshes.Get(r->primitive, aspect, MeshDetail::Low);
        it.mesh = far ? it.lowMesh : &m.meshes.Get(r->primitive, aspect, MeshDetail::Full);
        m.items.push_back(it);
    }

    // Runs of one mesh, in the order of `m.order`; without batching every mesh is its own run.
    const bool batching = settings_.batching;
    auto emit = [&](std::vector<Impl::Batch>& out, bool shadowMesh) {
        for (uint32_t index : m.order) {
            const Impl::Item& it = m.items[index];
            const gl::MeshCache::Mesh* mesh = shadowMesh ? it.lowMesh : it.mesh;
            if (batching && !out.empty() && out.back().mesh == mesh &&
                out.back().first + out.back().count == m.instances.size()) {
                ++out.back().count;
            } else {
                out.push_back({mesh, static_cast<uint32_t>(m.instances.size()), 1, it.distance});
            }
            m.instances.push_back(it.instance);
        }
    };
    // By mesh; in the view nearest first within a mesh, so that the depth test spares the
    // shading of what nearer instances hide.
    auto byMesh = [&](bool shadowMesh) {
        return [&m, shadowMesh](uint32_t a, uint32_t b) {
            const Impl::Item& x = m.items[a];
            const Impl::Item& y = m.items[b];
            const auto* mx = shadowMesh ? x.lowMesh : x.mesh;
            const auto* my = shadowMesh ? y.lowMesh : y.mesh;
            if (mx != my)
                return std::less<>()(mx, my);
            if (!shadowMesh && x.distance != y.distance)
                return x.distance < y.distance;
            return a < b;
        };
    };

    // Opaque meshes in view, grouped by mesh; the lowest point of what is seen bounds how far
    // down a shadow can reach.
    float floorY = 1e30f;
    for (const auto& s : m.staticScenes)
        if (batching && !s.batch->empty())
            floorY = std::min(floorY, s.batch->boundsMin().y);
    m.order.clear();
    for (uint32_t i = 0; i < m.items.size(); ++i) {
        const Impl::Item& it = m.items[i];
        if (it.renderer->color.a < 0.999f || !v.frustum.Overlaps(it.centre, it.radius))
            continue;
        m.order.push_back(i);
        if (it.renderer->receiveShadows)
            floorY = std::min(floorY, it.centre.y - it.radius);
    }
    if (batching)
        std::sort(m.order.begin(), m.order.end(), byMesh(false));
    emit(m.opaqueBatches, false);
    // And the batches nearest first, likewise.
    if (batching)
        std::sort(m.opaqueBatches.begin(), m.opaqueBatches.end(),
                  [](const Impl::Batch& a, const Impl::Batch& b) {
                      return a.nearest != b.nearest ? a.nearest < b.nearest : a.first < b.first;
                  });

    // See-through meshes one by one, farthest first.
    m.order.clear();
    for (uint32_t i = 0; i < m.items.size(); ++i) {
        const Impl::Item& it = m.items[i];
        if (it.renderer->color.a < 0.999f && v.frustum.Overlaps(it.centre, it.radius))
            m.order.push_back(i);
    }
    std::sort(m.order.begin(), m.order.end(), [&m](uint32_t a, uint32_t b) {
        const float da = m.items[a].distance, db = m.items[b].distance;
        return da != db ? da > db : a < b;
    });
    for (uint32_t index : m.order) {
        m.transparentBatches.push_back({m.items[index].mesh,
                                        static_cast<uint32_t>(m.instances.size()), 1,
                                        m.items[index].distance});
        m.instances.push_back(m.items[index].instance);
    }

    // Shadow casters inside the shadow map whose shadow, cast down to the lowest surface in
    // view, can land in the view. A shape smaller than a texel of the map leaves no shadow
    // of its own worth drawing.
    if (!v.shadows)
        return;
    const Frustum lightBox = Frustum::FromMatrix(v.lightViewProjection);
    const glm::vec3 dir = v.light->node()->forward();
    const float sd = std::max(v.light->shadowDistance, 1.0f);
    const float texel = 2.0f * sd / static_cast<float>(std::max(v.shadowSize, 1));
    m.order.clear();
    for (uint32_t i = 0; i < m.items.size(); ++i) {
        const Impl::Item& it = m.items[i];
        if (!it.renderer->castShadows || it.renderer->color.a < 0.999f ||
            it.apparentRadius < texel || !lightBox.Overlaps(it.centre, it.radius))
            continue;
        float reach = sd * 6.0f;
        if (dir.y < -0.05f)
            reach = std::min(reach, std::max(it.centre.y + it.radius - floorY, 0.0f) / -dir.y);
        if (v.frustum.OverlapsSwept(it.centre, it.radius, dir, reach))
            m.order.push_back(i);
    }
    if (batching)
        std::sort(m.order.begin(), m.order.end(), byMesh(true));
    emit(m.shadowBatches, true);
}

void Renderer::SubmitShadows(const ViewSetup& v) {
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
    m.shadowShader.Set("uLightViewProjection", v.lightViewProjection);
    for (const auto& sc : m.staticScenes) {
        if (!settings_.batching)
            break;
        if (const int tris = sc.batch->Draw(true)) {
            stats_.triangles += tris;
            ++stats_.shadowDrawCalls;
            stats_.shadowCasters += sc.batch->casterParts();
        }
    }
    m.meshes.Bind();
    for (const Impl::Batch& b : m.shadowBatches) {
        gl::PointInstanceAttributes(m.instanceBuffer, b.first, true);
        m.meshes.Draw(*b.mesh, static_cast<GLsizei>(b.count));
        stats_.triangles += b.mesh->count / 3 * static_cast<int>(b.count);
        stats_.shadowCasters += static_cast<int>(b.count);
        ++stats_.shadowDrawCalls;
    }
    stats_.drawCalls += stats_.shadowDrawCalls;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    gl::CheckErrors("shadow pass");
}

void Renderer::SubmitView(const glm::ivec2& size, const ViewSetup& v) {
    Impl& m = *impl_;
    glBindFramebuffer(GL_FRAMEBUFFER, m.targets.sceneFbo);
    glViewport(0, 0, size.x, size.y);
    glDepthMask(GL_TRUE);
    if (!v.camera) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    const Color bg = v.camera->backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (!m.instances.empty())
        m.instanceBuffer =
            m.instanceStream.Upload(m.instances.data(), m.instances.size() * sizeof(gl::Instance));
    if (v.shadows) {
        SubmitShadows(v);
        glBindFramebuffer(GL_FRAMEBUFFER, m.targets.sceneFbo);
        glViewport(0, 0, size.x, size.y);
    }

    const EnvironmentSettings& env = *v.env;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The view matrix mirrors the engine's left-handed frame, so outside faces turn clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    gl::Shader& s = m.meshShader;
    const DirectionalLight* light = v.light;
    s.Use();
    s.Set("uView", v.view);
    s.Set("uProjection", v.projection);
    s.Set("uEye", v.eye);
    s.Set("uLightViewProjection", v.lightViewProjection);
    const glm::vec3 lightDir = light ? light->node()->forward() : glm::vec3(0, -1, 0);
    s.Set("uLightDirection", lightDir);
    s.Set("uLightColor", light ? light->color * light->intensity : glm::vec3(0.0f));
    s.Set("uAmbient", light ? light->ambient : glm::vec3(1.0f));
    s.Set("uShadowStrength", v.shadows ? std::clamp(light->shadowStrength, 0.0f, 1.0f) : 0.0f);
    s.Set("uShadowMap", 1);
    s.Set("uFog", env.fog ? 1 : 0);
    s.Set("uFogColor", glm::vec3(env.fogColor));
    s.Set("uFogRange", glm::vec2(env.fogStart, env.fogEnd));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m.targets.shadowTexture);
    glActiveTexture(GL_TEXTURE0);
    auto draw = [&](const Impl::Batch& b) {
        gl::PointInstanceAttributes(m.instanceBuffer, b.first, true);
        m.meshes.Draw(*b.mesh, static_cast<GLsizei>(b.count));
        stats_.triangles += b.mesh->count / 3 * static_cast<int>(b.count);
        stats_.meshes += static_cast<int>(b.count);
        ++stats_.drawCalls;
    };
    m.meshes.Bind();
    for (const Impl::Batch& b : m.opaqueBatches)
        draw(b);
    // The merged ground and walls after the shapes on them, which hide part of them.
    for (const auto& sc : m.staticScenes) {
        if (!settings_.batching)
            break;
        if (const int tris = sc.batch->Draw(false)) {
            stats_.triangles += tris;
            stats_.meshes += sc.batch->parts();
            ++stats_.drawCalls;
        }
    }

    // The sky where nothing opaque was drawn: it lies on the far plane.
    if (v.camera->clearMode == CameraClear::Sky) {
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        m.skyShader.Use();
        m.skyShader.Set("uInverseViewProjection", glm::inverse(v.projection * v.view));
        m.skyShader.Set("uTop", glm::vec3(env.skyTop));
        m.skyShader.Set("uHorizon", glm::vec3(env.skyHorizon));
        m.skyShader.Set("uBottom", glm::vec3(env.skyBottom));
        glBindVertexArray(m.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        s.Use();
    }
    if (!m.transparentBatches.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        m.meshes.Bind();
        for (const Impl::Batch& b : m.transparentBatches)
            draw(b);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    gl::CheckErrors("mesh pass");

    m.effects.Draw(v.view, v.projection, env);
    stats_.drawCalls += m.effects.drawCalls();
    stats_.triangles += m.effects.triangles();
}

void Renderer::SubmitPost(const glm::ivec2& size, const glm::ivec2& viewSize) {
    Impl& m = *impl_;
    const PostProcessSettings& look = view_->look;
    if (m.targets.resolveFbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.targets.sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m.targets.resolveFbo);
        glBlitFramebuffer(0, 0, viewSize.x, viewSize.y, 0, 0, viewSize.x, viewSize.y,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // The samples and the depth are done with: a tiling GPU need not write them out.
        const GLenum both[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
        Invalidate(GL_READ_FRAMEBUFFER, m.targets.sceneFbo, both, 2);
    } else {
        const GLenum depth[] = {GL_DEPTH_ATTACHMENT};
        Invalidate(GL_FRAMEBUFFER, m.targets.sceneFbo, depth, 1);
    }
    // Into the kept image, or straight into the window, whose last picture is not needed: the
    // pass covers all of it.
    if (!m.targets.finalFbo) {
        const GLenum color[] = {GL_COLOR};
        Invalidate(GL_FRAMEBUFFER, 0, color, 1);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m.targets.finalFbo);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    const bool lens = look.lensDistortion != 0.0f || look.chromaticAberration > 0.0f;
    gl::Shader& p = lens ? m.postShader : viewSize != size ? m.scaledPostShader : m.plainPostShader;
    p.Use();
    p.Set("uScene", 0);
    p.Set("uGrade", ColorGradeMatrix(look));
    p.Set("uChromaticAberration", std::clamp(look.chromaticAberration, 0.0f, 1.0f));
    p.Set("uLensDistortion", std::clamp(look.lensDistortion, -1.0f, 1.0f));
    p.Set("uVignette", look.vignette);
    p.Set("uVignetteSmoothness", std::clamp(look.vignetteSmoothness, 0.0f, 1.0f));
    p.Set("uVignetteColor", look.vignetteColor);
    p.Set("uAspect", static_cast<float>(size.x) / static_cast<float>(size.y));
    glActiveTexture(GL_TEXTURE0);
    // A 3D view drawn smaller than the screen (the render scale) is scaled up here.
    glBindTexture(GL_TEXTURE_2D, m.targets.resolveTexture);
    glBindVertexArray(m.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glBindVertexArray(0);
    gl::CheckErrors("post pass");
}

void Renderer::RenderFrame() {
    if (!ok_)
        return;
    Impl& m = *impl_;
    ViewSetup& v = *view_;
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

    // Everything the frame needs, worked out on the CPU.
    stats_ = {};
    window_.MakeCurrent();  // static batches are made while gathering
    Gather();
    PrepareView(size, v);
    PrepareMeshes(v);
    if (v.camera) {
        const Node& cn = *v.camera->node();
        m.effects.Begin(v.eye, cn.right(), cn.up());
        for (const TrailRenderer* t : m.trails)
            m.effects.Add(*t, engine_.time());
        for (const ParticleSystem* p : m.particleSystems)
            m.effects.Add(*p);
        m.effects.Finish();
    } else {
        m.effects.Begin(glm::vec3(0.0f), {1, 0, 0}, {0, 1, 0});
    }
    stats_.particles = m.effects.particleCount();
    // 2D on top, in window units like pointer positions.
    canvas_.SetSize(glm::vec2(window_.size()));
    onDrawOverlay.Invoke(canvas_);

    // Then to GL.
    onSubmitBegin.Invoke();
    const float scale = std::clamp(settings_.renderScale, 0.25f, 1.0f);
    const glm::ivec2 viewSize = glm::max(glm::ivec2(glm::round(glm::vec2(size) * scale)), 1);
    if (m.targets.Ensure(size, std::max(settings_.msaaSamples, 1), v.shadowSize,
                         settings_.keepFrame, viewSize)) {
        SubmitView(viewSize, v);
        SubmitPost(size, viewSize);
        m.canvas.Draw(canvas_, size.x, size.y);
        stats_.drawCalls += m.canvas.drawCalls();
    }
    stats_.canvasVertices = static_cast<int>(canvas_.vertices().size());
    stats_.targetBytes = m.targets.bytes();
    stats_.targetSamples = m.targets.samples();
    stats_.shadowMapSize = m.targets.shadowSize();
    canvas_.Clear();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::CheckErrors("frame");
}

void Renderer::Present() {
    if (!ok_)
        return;
    if (impl_->targets.finalFbo) {
        const glm::ivec2 src = impl_->targets.size();
        const glm::ivec2 dst = window_.drawableSize();
        glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->targets.finalFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, src.x, src.y, 0, 0, dst.x, dst.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    window_.SwapBuffers();
    gl::CheckErrors("present");
}

void Renderer::Draw() {
    RenderFrame();
    onFrameIssued.Invoke();
    Present();
    onSubmitEnd.Invoke();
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
        Log::Warning("[Renderer] no frame to save to '" + path + "'" +
                     (settings_.keepFrame ? "" : " (frames are not kept)"));
        return false;
    }
    const glm::ivec2 size = impl_->targets.size();
    return WritePng(path, size.x, size.y, px.data());
}

}  // namespace sf
