#pragma once
// What draws a frame's draw list: the OpenGL renderer in a window or offscreen. Headless runs have none.
#include <cstdint>
#include <vector>

namespace engine {

struct FrameDrawList;

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    // Draws to the window's back buffer.
    virtual void Draw(const FrameDrawList& frame) = 0;
    // Draws offscreen at the list's size and reads the pixels back (RGBA8, rows from the top).
    virtual bool Capture(const FrameDrawList& frame, std::vector<uint8_t>& rgba) = 0;
};

} // namespace engine
