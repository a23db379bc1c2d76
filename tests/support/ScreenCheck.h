#pragma once
// Checks of a drawn screen: every label's glyphs inside its box and the window, no two labels overlapping,
// and the frame drawn through the real renderer (written as a review picture when a reviewer asks).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/OffscreenGl.h"

namespace screen_check {

// The window box of a label drawn under a root (active, with text), with its name.
struct Ink {
    std::string name;
    const engine::SceneObject* object;
    engine::Vec2 lo, hi;       // the glyphs
    engine::Vec2 boxLo, boxHi; // the label's rectangle
    engine::Color color;
};

inline std::vector<Ink> LabelsUnder(engine::SceneObject* root) {
    std::vector<Ink> out;
    if (!root)
        return out;
    for (engine::Text* t : root->GetAllInDescendants<engine::Text>()) {
        if (t->text.empty() || t->color.a <= 0)
            continue;
        auto* rt = t->GetRectTransform();
        engine::Canvas* c = rt->RootCanvas();
        const engine::Affine2 m = c->ElementToScreen(t->Owner()->GetTransform());
        const engine::UiRect ink = t->InkBounds(c->ScaleFactor());
        const engine::UiRect box = rt->Rect();
        out.push_back({t->Owner()->Name() + " \"" + t->text + "\"", t->Owner(), m.Apply(ink.Min()),
                       m.Apply(ink.Max()), m.Apply(box.Min()), m.Apply(box.Max()), t->color});
    }
    return out;
}

// A label's soft shadow is a sibling copy of it named with "Back" after its name, drawn below it on purpose.
inline bool ShadowPair(const Ink& a, const Ink& b) {
    const engine::SceneObject *x = a.object, *y = b.object;
    if (x->Name().size() < y->Name().size())
        std::swap(x, y);
    return x->GetTransform().Parent() == y->GetTransform().Parent() && x->Name() == y->Name() + "Back";
}

// No label's glyphs leave its rectangle sideways or the window, and no two labels' glyphs overlap (but a
// label and its own shadow).
inline void ExpectWholeAndApart(const std::vector<Ink>& labels, int w, int h) {
    for (size_t i = 0; i < labels.size(); ++i) {
        const Ink& a = labels[i];
        EXPECT_GE(a.lo.x, a.boxLo.x - 1) << a.name;
        EXPECT_LE(a.hi.x, a.boxHi.x + 1) << a.name;
        EXPECT_GE(a.lo.x, 0) << a.name;
        EXPECT_GE(a.lo.y, 0) << a.name;
        EXPECT_LE(a.hi.x, w) << a.name;
        EXPECT_LE(a.hi.y, h) << a.name;
        for (size_t j = i + 1; j < labels.size(); ++j) {
            const Ink& b = labels[j];
            if (ShadowPair(a, b))
                continue;
            const bool apart = a.hi.x <= b.lo.x || b.hi.x <= a.lo.x || a.hi.y <= b.lo.y || b.hi.y <= a.lo.y;
            EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
        }
    }
}

// Draws the scene's frame at w x h into `px` (RGBA, top row first) and, when HOPPING_REVIEW_DIR is set,
// writes it there as `<name>-<w>x<h>.png` for a reviewer.
inline void Draw(OffscreenGl& context, engine::Scene& scene, int w, int h, const std::string& name,
                 std::vector<uint8_t>& px) {
    const engine::FrameDrawList& frame = engine::RenderWorld::Of(scene).BuildFrame(scene, w, h);
    ASSERT_TRUE(context.gl->Capture(frame, px));
    if (const char* review = std::getenv("HOPPING_REVIEW_DIR"))
        engine::WritePng((std::filesystem::path(review) /
                          (name + "-" + std::to_string(w) + "x" + std::to_string(h) + ".png"))
                             .string(),
                         w, h, px);
}

// The pixel of a frame read back by Draw at window point (x, y), y up from the bottom as overlay points.
inline const uint8_t* PixelAt(const std::vector<uint8_t>& px, int w, int h, int x, int y) {
    return &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
}

// Every opaque label is drawn: somewhere inside its glyphs' box the frame `px` (as Draw reads it back) shows
// the label's own colour. A label drawn with glyphs of a stale atlas, or not at all, fails this.
inline void ExpectInkDrawn(const std::vector<Ink>& labels, const std::vector<uint8_t>& px, int w, int h) {
    for (const Ink& l : labels) {
        if (l.color.a < 1)
            continue;
        const int x0 = std::max(0, static_cast<int>(std::min(l.lo.x, l.hi.x)));
        const int x1 = std::min(w - 1, static_cast<int>(std::max(l.lo.x, l.hi.x)));
        const int y0 = std::max(0, static_cast<int>(std::min(l.lo.y, l.hi.y)));
        const int y1 = std::min(h - 1, static_cast<int>(std::max(l.lo.y, l.hi.y)));
        const float want[3] = {l.color.r * 255, l.color.g * 255, l.color.b * 255};
        float best = 1e9f;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const uint8_t* p = PixelAt(px, w, h, x, y);
                float d = 0;
                for (int c = 0; c < 3; ++c)
                    d = std::max(d, std::fabs(p[c] - want[c]));
                best = std::min(best, d);
            }
        EXPECT_LT(best, 24) << l.name << " is not drawn in its colour";
    }
}

} // namespace screen_check
