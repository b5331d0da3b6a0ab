#pragma once
#include <memory>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace sf {

struct WindowSettings {
    std::string title = "Stillfire";
    /// Window size in screen units; portrait phone proportions by default.
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    /// Not shown on screen (screenshot runs and tests still render off screen).
    bool hidden = false;
    /// An OpenGL ES 3.0 context, as on phones, instead of desktop GL 3.3 core (Mesa provides
    /// both on a desktop).
    bool gles = false;
};

/// A desktop window with an OpenGL 3.3 core or OpenGL ES 3.0 context (functions through
/// libepoxy either way; WebGL 2 in the browser). Its own frame buffer has colour only: the renderer
/// keeps depth in its off-screen buffers. Creating it is the only thing that starts SDL video, so a
/// run without a window never touches it.
class Window {
public:
    /// Null (with a logged warning) when there is no display or no suitable GL context.
    static std::unique_ptr<Window> Create(const WindowSettings& settings = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Size in screen units.
    glm::ivec2 size() const;
    /// Size of the GL drawable in pixels (larger than size() on high-density screens).
    glm::ivec2 drawableSize() const;
    void SetTitle(const std::string& title);
    void MakeCurrent();
    void SwapBuffers();
    /// Keeps the screen from dimming or locking while set.
    void SetKeepAwake(bool keepAwake);
    bool keepAwake() const { return keepAwake_; }

    bool gles() const { return gles_; }
    SDL_Window* sdlWindow() const { return window_; }
    uint32_t id() const;

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool keepAwake_ = false;
    bool gles_ = false;
};

}  // namespace sf
