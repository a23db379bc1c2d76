#pragma once
// How much of a sphere a built frame shows through one camera: sample points spread over the sphere's side
// facing the camera, each seen when it lies inside the view, no opaque draw of that camera's pass stands
// between it and the camera, and no overlay (the UI) covers it on screen. Works on the frame's draw list
// alone, so it needs no graphics API and measures exactly what the frame draws (translucent draws hide
// nothing). Used to check that a level keeps its ball and its landing in view.
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class Material;
class Renderer;

class SphereSight {
  public:
    // `own`: the sphere's own renderers and whatever rides with it; their draws hide nothing, and neither do
    // draws with a material of `seeThrough`.
    SphereSight(const FrameDrawList& frame, const Camera& camera, const std::vector<Renderer*>& own = {},
                const std::vector<const Material*>& seeThrough = {});

    // The share in [0, 1] of the sample points that the frame shows; 0 when the camera has no pass.
    float VisibleShare(Vec3 centre, float radius) const;
    // Whether a world point lies inside the view, in front of the camera and under no overlay.
    bool InView(Vec3 point) const;
    // Whether the frame shows a world point: in view and with no opaque draw in front of it.
    bool Shows(Vec3 point) const;

  private:
    struct Occluder {
        const Mesh* mesh;
        Mat4 model;
        Vec3 centre; // bounding sphere in world space
        float radius;
    };
    // The screen pixel (bottom-left origin) of a world point; false when it is behind the camera or
    // outside the view.
    bool ToScreen(Vec3 world, Vec2& pixel) const;
    bool Covered(Vec2 pixel) const;
    bool Blocked(Vec3 from, Vec3 to, const std::vector<const Occluder*>& near) const;
    std::vector<const Occluder*> Near(Vec3 centre, float radius) const;

    const FrameDrawList& m_Frame;
    const CameraPass* m_Pass = nullptr;
    Mat4 m_ViewProjection;
    std::vector<Occluder> m_Occluders;
    std::vector<const OverlayList*> m_Overlays;
};

} // namespace engine
