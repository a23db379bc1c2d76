#pragma once
// The screen a live scene is shown on: its size in drawable pixels. The engine writes it (from the window,
// or from the size asked for on a headless run); cameras, canvases and input read it from their scene.
namespace engine {

class Screen {
  public:
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    // Sizes below one pixel are ignored.
    void SetSize(int width, int height) {
        if (width < 1 || height < 1)
            return;
        m_Width = width;
        m_Height = height;
    }

  private:
    int m_Width = 1080, m_Height = 1920;
};

} // namespace engine
