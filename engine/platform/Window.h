#pragma once
// The SDL window with its OpenGL 3.3 core context: resizable, high-DPI aware, fullscreen on request. A
// hidden window serves as the offscreen drawing surface of headless runs.
#include <memory>
#include <string>

namespace engine {

class Window {
  public:
    // Opens the window (SDL video must be initialised); null with `error` set on failure.
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height, bool visible,
                                        std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The size in pixels (larger than the window size on high-DPI screens).
    void DrawableSize(int& width, int& height) const;
    void Swap();
    void ToggleFullscreen();
    bool Fullscreen() const { return m_Fullscreen; }
    unsigned Id() const;

  private:
    Window() = default;
    void* m_Window = nullptr;  // SDL_Window
    void* m_Context = nullptr; // SDL_GLContext
    bool m_Fullscreen = false;
};

} // namespace engine
