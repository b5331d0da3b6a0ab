/*
 * Creates, replaces and frees the off-screen buffers, in two independent groups: the frame's
 * buffers and the shadow map. Ensure compares its arguments with the stored ones and rebuilds just
 * the group that changed, so calling it again with the same values allocates nothing. The id
 * fields double as a record of what exists, with 0 meaning absent. Creation and release both need
 * the GL context to be current.
 */
#include "platform/render/gl/RenderTargets.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/gl/GlCheck.h"

namespace sf::gl {
namespace {

// Allocates RGBA8 storage without contents and leaves the texture bound. The minifying filter has
// to be set because GL's default expects mipmaps, and without them the texture would be incomplete
// for sampling. The caller owns the returned id.
GLuint ColorTexture(const glm::ivec2& size) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// Checks whichever frame buffer is bound, so it must run before the next one is bound.
bool Complete(const char* what) {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE)
        return true;
    Log::Error(std::string("[Renderer] ") + what + " frame buffer incomplete");
    return false;
}

}  // namespace

bool RenderTargets::Ensure(const glm::ivec2& size, int samples, int shadowSize, bool keepFrame,
                           const glm::ivec2& requestedView) {
    bool ok = true;
    // Both sides must be positive for the requested view to count: {0, 0} and {400, 0} both fall
    // back to the full size.
    const glm::ivec2 view = requestedView.x > 0 && requestedView.y > 0 ? requestedView : size;
    // The comparison uses the requested sample count, not the clamped one. With a request of 8 and
    // a limit of 4, comparing with samples_ would differ on each call and rebuild the buffers
    // every time.
    if (size != size_ || view != viewSize_ || samples != requestedSamples_ ||
        keepFrame != keepFrame_) {
        // This must come before the assignments below, because it resets the same fields to zero.
        // It also frees the old buffers before new ones are allocated.
        ReleaseFrame();
        size_ = size;
        viewSize_ = view;
        requestedSamples_ = samples;
        keepFrame_ = keepFrame;
        GLint maxSamples = 1;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        // A request of 0 becomes 1, and 8 becomes 4 where GL allows 4. One sample takes the branch
        // without multisampling.
        const int s = std::clamp(samples, 1, std::max(1, static_cast<int>(maxSamples)));
        samples_ = s;

        glGenFramebuffers(1, &sceneFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glGenRenderbuffers(1, &sceneDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
        if (s > 1) {
            glGenRenderbuffers(1, &sceneColor_);
            glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, view.x, view.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      sceneColor_);
            glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, size.x,
                                             size.y);
        } else {
            // Without multisampling the scene is drawn straight into resolveTexture, so there is
            // nothing to resolve and resolveFbo stays 0. Code that reads the scene's colour can
            // use resolveTexture in either case.
            resolveTexture = ColorTexture(view);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                   resolveTexture, 0);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, view.x, view.y);
        }
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  sceneDepth_);
        // Complete stands before && so that it still runs, and logs, when an earlier buffer has
        // already failed.
        ok = Complete("scene") && ok;

        if (s > 1) {
            glGenFramebuffers(1, &resolveFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
            resolveTexture = ColorTexture(view);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                   resolveTexture, 0);
            ok = Complete("resolve") && ok;
        }

        if (keepFrame) {
            glGenFramebuffers(1, &finalFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, finalFbo);
            // The final image has the full size even when the 3D view is smaller, and its frame
            // buffer has no depth attachment.
            finalTexture = ColorTexture(size);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                   finalTexture, 0);
            ok = Complete("final") && ok;
        }
    }
    // Tested apart from the frame's buffers, so a new shadow resolution leaves those alone. A size
    // of 0 frees the old map and creates none.
    if (shadowSize != shadowSize_) {
        ReleaseShadow();
        shadowSize_ = shadowSize;
        if (shadowSize > 0) {
            glGenTextures(1, &shadowTexture);
            glBindTexture(GL_TEXTURE_2D, shadowTexture);
            // Sixteen bits: the map's orthographic depth is linear, so that is millimetres
            // over its whole range, at half the memory.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, shadowSize, shadowSize, 0,
                         GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            // Sampling then returns the result of a depth comparison instead of the stored depth,
            // as a sampler2DShadow expects: 1 where the reference is less than or equal to the
            // map's value. Linear filtering can blend neighbouring results, which softens shadow
            // edges.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            glGenFramebuffers(1, &shadowFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D,
                                   shadowTexture, 0);
            // Depth only (glDrawBuffers: GLES has no glDrawBuffer).
            const GLenum none = GL_NONE;
            glDrawBuffers(1, &none);
            // The read buffer is separate state, and desktop GL may call the frame buffer
            // incomplete while it names a missing colour attachment.
            glReadBuffer(GL_NONE);
            ok = Complete("shadow") && ok;
        }
    }
    // This runs even when nothing was rebuilt, so callers must bind their own target after Ensure.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    CheckErrors("render targets");
    return ok;
}

// Zero ids are skipped, so releasing buffers that were never made issues no GL call. Clearing the
// ids and settings allows a second release and makes the next Ensure with a real size build again.
void RenderTargets::ReleaseFrame() {
    const GLuint fbos[] = {sceneFbo, resolveFbo, finalFbo};
    for (GLuint f : fbos)
        if (f)
            glDeleteFramebuffers(1, &f);
    const GLuint textures[] = {resolveTexture, finalTexture};
    for (GLuint t : textures)
        if (t)
            glDeleteTextures(1, &t);
    const GLuint rbs[] = {sceneColor_, sceneDepth_};
    for (GLuint r : rbs)
        if (r)
            glDeleteRenderbuffers(1, &r);
    sceneFbo = resolveFbo = finalFbo = resolveTexture = finalTexture = 0;
    sceneColor_ = sceneDepth_ = 0;
    size_ = viewSize_ = {0, 0};
    requestedSamples_ = samples_ = 0;
    keepFrame_ = false;
}

// An estimate from the stored sizes, not a query to GL. A 100 by 100 view at one sample counts 100
// * 100 * 4 * 2 = 80000 bytes for colour and depth; resolveTexture is that colour, so it is added
// separately only when resolveFbo exists. A shadow map of 1024 adds 1024 * 1024 * 2 = 2097152.
size_t RenderTargets::bytes() const {
    const size_t pixels = static_cast<size_t>(size_.x) * static_cast<size_t>(size_.y);
    const size_t viewPixels = static_cast<size_t>(viewSize_.x) * static_cast<size_t>(viewSize_.y);
    size_t total = 0;
    if (sceneFbo)
        total +=
            viewPixels * 4 * 2 * static_cast<size_t>(samples_ > 1 ? samples_ : 1);  // colour, depth
    if (resolveFbo)
        total += viewPixels * 4;
    if (finalFbo)
        total += pixels * 4;
    if (shadowTexture)
        total += static_cast<size_t>(shadowSize_) * static_cast<size_t>(shadowSize_) * 2;
    return total;
}

// Resetting shadowSize_ makes a later Ensure with a positive size create the map again.
void RenderTargets::ReleaseShadow() {
    if (shadowFbo)
        glDeleteFramebuffers(1, &shadowFbo);
    if (shadowTexture)
        glDeleteTextures(1, &shadowTexture);
    shadowFbo = shadowTexture = 0;
    shadowSize_ = 0;
}

void RenderTargets::Release() {
    ReleaseFrame();
    ReleaseShadow();
}

}  // namespace sf::gl
