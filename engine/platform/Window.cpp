#include "engine/platform/Window.h"

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#define HOPPING_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOPPING_LEAK_CHECKED 1
#endif
#endif

#ifdef HOPPING_LEAK_CHECKED
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <vector>

namespace {
// Leak-checked builds only: the GL driver keeps a few kilobytes of its start-up data for good, referenced
// from its own globals, and is unloaded before the leak check, which then reports them (a bare SDL offscreen
// GL program shows the same). Its libraries stay loaded to the end, so those blocks stay reachable; every
// other leak is still reported.
void KeepGlDriverLoaded() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            const char* n = info->dlpi_name;
            for (const char* part : {"_dri.so", "libEGL_mesa", "libGLX_mesa", "libgallium", "libLLVM"})
                if (n && std::strstr(n, part))
                    static_cast<std::vector<std::string>*>(out)->push_back(n);
            return 0;
        },
        &names);
    for (const std::string& n : names)
        dlopen(n.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
} // namespace
#endif

namespace engine {

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, bool visible,
                                     std::string& error) {
#ifdef HOPPING_WEB
    // OpenGL ES 3.0, which the browser gives as WebGL 2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    SDL_Window* w =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GLContext c = SDL_GL_CreateContext(w);
#ifdef HOPPING_LEAK_CHECKED
    if (c)
        KeepGlDriverLoaded();
#endif
    if (!c) {
        error = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
        SDL_DestroyWindow(w);
        return nullptr;
    }
    SDL_GL_MakeCurrent(w, c);
#ifndef HOPPING_WEB // the browser paces frames to the display itself
    SDL_GL_SetSwapInterval(1);
#endif
    std::unique_ptr<Window> win(new Window());
    win->m_Window = w;
    win->m_Context = c;
    return win;
}

Window::~Window() {
    if (m_Context)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_Context));
    if (m_Window)
        SDL_DestroyWindow(static_cast<SDL_Window*>(m_Window));
}

void Window::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(m_Window), &width, &height);
}

void Window::Swap() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(m_Window));
}

void Window::ToggleFullscreen() {
    m_Fullscreen = !m_Fullscreen;
    SDL_SetWindowFullscreen(static_cast<SDL_Window*>(m_Window),
                            m_Fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

unsigned Window::Id() const {
    return SDL_GetWindowID(static_cast<SDL_Window*>(m_Window));
}

} // namespace engine
