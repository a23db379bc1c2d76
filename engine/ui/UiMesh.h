#pragma once
// Triangles of one UI graphic in its own rectangle's space, with the texture they sample; the canvas maps
// them to window pixels and merges them into overlay batches.
#include <memory>
#include <vector>

#include "engine/render/Overlay.h"

namespace engine {

struct UiMesh {
    std::shared_ptr<Texture> texture;
    std::vector<OverlayVertex> vertices; // three per triangle
    // The mesh is made of axis-aligned quads (six vertices each) that the canvas moves onto whole window
    // pixels, each by its own bottom-left corner.
    bool pixelSnap = false;

    void Clear() {
        texture.reset();
        vertices.clear();
        pixelSnap = false;
    }
    void Triangle(Vec2 p0, Vec2 t0, Vec2 p1, Vec2 t1, Vec2 p2, Vec2 t2, Color c) {
        vertices.push_back({p0.x, p0.y, t0.x, t0.y, c});
        vertices.push_back({p1.x, p1.y, t1.x, t1.y, c});
        vertices.push_back({p2.x, p2.y, t2.x, t2.y, c});
    }
    // An axis-aligned quad from its bottom-left (p0, uv0) to its top-right corner (p1, uv1).
    void Quad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color c) {
        Vec2 p01{p0.x, p1.y}, p10{p1.x, p0.y}, t01{uv0.x, uv1.y}, t10{uv1.x, uv0.y};
        Triangle(p0, uv0, p01, t01, p1, uv1, c);
        Triangle(p0, uv0, p1, uv1, p10, t10, c);
    }
};

} // namespace engine
