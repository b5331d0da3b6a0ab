/*
 * Opens the SDL window and its GL context, and wraps the SDL calls made on them afterwards. Create
 * starts SDL video, sets the context attributes, makes the window, then the context, and checks
 * what kind of context came back before handing the Window out. A null result means one of those
 * steps failed and was logged. The destructor takes the pieces down again, so GL objects have to
 * be released while the Window still exists.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include "platform/render/gl/GlApi.h"

#include "platform/core/Log.h"

namespace sf {

std::unique_ptr<Window> Window::Create(const WindowSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Warning(std::string("[Window] no video: ") + SDL_GetError());
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<Window> w(new Window());
#if defined(__EMSCRIPTEN__)
    w->gles_ = true;  // the browser's WebGL 2 is OpenGL ES 3.0
#else
    w->gles_ = settings.gles;
#endif
    const char* const kind = w->gles_ ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
    // SDL reads these attributes while it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, w->gles_ ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        w->gles_ ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    if (!w->window_) {
        Log::Warning(std::string("[Window] cannot create a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        Log::Warning(std::string("[Window] no ") + kind + " context: " + SDL_GetError());
        return nullptr;  // the destructor closes the window and SDL video
    }
    // A driver may return another context than the one requested. The first test is true on a
    // mismatch: with gles_ set and a desktop context, both sides are true. Versions are times ten,
    // so desktop 3.2 fails as 32 < 33 while 4.6 passes as 46. Both queries need the context that
    // SDL_GL_CreateContext has just made current.
    if (gl::IsDesktopGl() == w->gles_ || gl::Version() < (w->gles_ ? 30 : 33)) {
        Log::Warning(std::string("[Window] ") + kind + " is not available");
        return nullptr;
    }
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    // SDL keeps the screen awake by default; here that follows the engine's keep-awake flag.
    SDL_EnableScreenSaver();
    return w;
}

// The context goes before the window it was made for, and the null checks let a Window without a
// context be destroyed too.
Window::~Window() {
    if (keepAwake_)
        SDL_EnableScreenSaver();
    if (context_)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

void Window::MakeCurrent() {
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

// The screen saver switch belongs to SDL as a whole, not to one window. keepAwake_ starts false,
// which matches the state Create leaves, so the early return skips no needed call.
void Window::SetKeepAwake(bool keepAwake) {
    if (keepAwake == keepAwake_)
        return;
    keepAwake_ = keepAwake;
    if (keepAwake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

uint32_t Window::id() const {
    return SDL_GetWindowID(window_);
}

}  // namespace sf
