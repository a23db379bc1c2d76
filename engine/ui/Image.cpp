/*
 * Turns a rectangle, a sprite and the fill settings into coloured quads or triangles. Populate
 * chooses the path: sliced images go to a three by three grid over the whole rectangle, while
 * simple and filled ones first pass through DrawnRect, which may shrink it to the sprite's shape.
 * Outside slicing, positions and texture coordinates come from the same fractions of the
 * rectangle, so a partial fill crops the sprite instead of squeezing it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

HOP_REGISTER(Image)

void Image::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("sprite", sprite);
    v.Field("imageType", type); // "type" names the component class in templates
    v.Field("fillMethod", fillMethod);
    v.Field("fillOrigin", fillOrigin);
    v.Field("fillAmount", m_FillAmount);
    v.Field("fillClockwise", fillClockwise);
    v.Field("fillCenter", fillCenter);
    v.Field("preserveAspect", preserveAspect);
    // The visitor is handed the field itself, bypassing SetFillAmount, so the range is restored
    // here.
    m_FillAmount = Clamp01(m_FillAmount);
}

void Image::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    if (!rt || !sprite)
        return;
    // At 50 pixels per unit the factor is 2, so 64 pixels become 128 units; a density of zero or
    // less counts as one to one.
    const float unitsPerPixel = sprite->pixelsPerUnit > 0 ? 100.f / sprite->pixelsPerUnit : 1.f;
    // Anchors are brought together first: the size delta is added to the span between them, so it
    // equals the size only when that span is zero.
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta(sprite->Size() * unitsPerPixel);
}

UiRect Image::DrawnRect(const UiRect& r) const {
    if (!preserveAspect || !sprite || sprite->width <= 0 || sprite->height <= 0 || r.width <= 0 ||
        r.height <= 0)
        return r;
    const float spriteAspect = sprite->width / sprite->height, rectAspect = r.width / r.height;
    UiRect out = r;
    // A 200x100 sprite in a 100x100 rectangle compares 2 with 1: the height becomes 50 and y moves
    // up by 25 to centre it.
    if (spriteAspect > rectAspect) {
        out.height = r.width / spriteAspect;
        out.y = r.y + (r.height - out.height) * 0.5f;
    } else {
        out.width = r.height * spriteAspect;
        out.x = r.x + (r.width - out.width) * 0.5f;
    }
    return out;
}

// A part of the rectangle given by fractions of it, sampling the same fractions of the sprite.
void Image::AddQuad(UiMesh& mesh, const UiRect& r, float fx0, float fy0, float fx1, float fy1) const {
    Vec2 p0{r.x + r.width * fx0, r.y + r.height * fy0}, p1{r.x + r.width * fx1, r.y + r.height * fy1};
    Vec2 uv0 = sprite ? sprite->Uv(fx0, fy0) : Vec2{fx0, 1 - fy0};
    Vec2 uv1 = sprite ? sprite->Uv(fx1, fy1) : Vec2{fx1, 1 - fy1};
    mesh.Quad(p0, p1, uv0, uv1, color);
}

void Image::Populate(UiMesh& mesh, const UiRect& rect, float) {
    if (rect.width <= 0 || rect.height <= 0)
        return;
    mesh.texture = sprite ? sprite->texture : nullptr;
    // Without a sprite there is no border to cut by, so a sliced image falls through to one plain
    // quad.
    if (type == ImageType::Sliced && sprite)
        return PopulateSliced(mesh, rect);
    const UiRect r = DrawnRect(rect);
    if (type != ImageType::Filled)
        return AddQuad(mesh, r, 0, 0, 1, 1);
    const float f = FillAmount();
    if (f <= 0)
        return;
    switch (fillMethod) {
    case FillMethod::Horizontal:
        // With f = 0.25, origin 1 covers the fractions 0.75 to 1 and any other origin covers 0 to
        // 0.25.
        if (fillOrigin == 1)
            AddQuad(mesh, r, 1 - f, 0, 1, 1);
        else
            AddQuad(mesh, r, 0, 0, f, 1);
        return;
    case FillMethod::Vertical:
        if (fillOrigin == 1)
            AddQuad(mesh, r, 0, 1 - f, 1, 1);
        else
            AddQuad(mesh, r, 0, 0, 1, f);
        return;
    case FillMethod::Radial360:
        if (f >= 1)
            AddQuad(mesh, r, 0, 0, 1, 1);
        else
            PopulateRadial(mesh, r, f);
        return;
    }
}

void Image::PopulateSliced(UiMesh& mesh, const UiRect& r) const {
    const SpriteBorder& b = sprite->border;
    const float unitsPerPixel = sprite->pixelsPerUnit > 0 ? 100.f / sprite->pixelsPerUnit : 1.f;
    float left = b.left * unitsPerPixel, right = b.right * unitsPerPixel;
    float bottom = b.bottom * unitsPerPixel, top = b.top * unitsPerPixel;
    // A rectangle smaller than its borders shrinks all borders by one factor, so that rounded corners
    // stay round (a pill drawn lower than its sprite keeps round ends).
    float k = 1;
    // Borders of 40 and 40 in a width of 40 give k = 0.5, so each is drawn 20 wide and the middle
    // column vanishes.
    if (left + right > r.width && left + right > 0)
        k = std::min(k, r.width / (left + right));
    if (bottom + top > r.height && bottom + top > 0)
        k = std::min(k, r.height / (bottom + top));
    left *= k;
    right *= k;
    bottom *= k;
    top *= k;
    const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    const float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
    const float sw = std::max(sprite->width, 1.f), sh = std::max(sprite->height, 1.f);
    // Texture cuts use the unscaled borders, so a shrunken corner still shows its whole part of
    // the sprite.
    const float us[4] = {0, b.left / sw, 1 - b.right / sw, 1};
    const float vs[4] = {0, b.bottom / sh, 1 - b.top / sh, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter)
                continue;
            // A zero border or a squeezed-out middle leaves cells without area.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0)
                continue;
            mesh.Quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, sprite->Uv(us[i], vs[j]),
                      sprite->Uv(us[i + 1], vs[j + 1]), color);
        }
}

void Image::PopulateRadial(UiMesh& mesh, const UiRect& r, float amount) const {
    constexpr float kPi = 3.14159265358979f;
    const Vec2 c = r.Center();
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    static const float kStart[4] = {-90, 0, 90, 180};
    // Clamping keeps a loaded origin outside 0 to 3 from indexing past the table.
    const float start = kStart[std::clamp(fillOrigin, 0, 3)];
    // Angles grow counter-clockwise, so a clockwise fill sweeps towards smaller ones.
    const float sweep = 360.f * amount * (fillClockwise ? -1.f : 1.f);
    // Angles of the sweep, with every rectangle corner it passes, so that each fan triangle lies along one
    // edge and the filled area is exact.
    std::vector<float> angles{start, start + sweep};
    const float cornerAngle = std::atan2(hh, hw) * 180.f / kPi;
    const float corners[4] = {cornerAngle, 180 - cornerAngle, 180 + cornerAngle, 360 - cornerAngle};
    const float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
    // The sweep can leave 0 to 360 on either side, so corners are tried at several whole turns.
    // For a square filled clockwise by half from the bottom, it runs from -90 to -270 and picks up
    // -135 and -225, making three triangles.
    for (float k = -720; k <= 720; k += 360)
        for (float a : corners)
            if (a + k > lo && a + k < hi)
                angles.push_back(a + k);
    // Ascending order makes neighbours bound one triangle each, and gives the same winding for
    // both fill directions.
    std::sort(angles.begin(), angles.end());
    auto border = [&](float deg) {
        const float rad = deg * kPi / 180.f;
        const float dx = std::cos(rad), dy = std::sin(rad);
        // The ray from the centre stops at the nearer of the vertical and horizontal edges; a ray
        // almost parallel to one pair gets a huge distance there, so the other pair decides.
        const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
        const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
        const float t = std::min(tx, ty);
        return Vec2{c.x + dx * t, c.y + dy * t};
    };
    auto uv = [&](Vec2 p) {
        const float fx = (p.x - r.x) / r.width, fy = (p.y - r.y) / r.height;
        return sprite ? sprite->Uv(fx, fy) : Vec2{fx, 1 - fy};
    };
    const Vec2 uvc = uv(c);
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        // Rounding can put a sweep end almost on a corner, which would yield a sliver.
        if (angles[i + 1] - angles[i] < 1e-5f)
            continue;
        const Vec2 a = border(angles[i]), b = border(angles[i + 1]);
        mesh.Triangle(c, uvc, a, uv(a), b, uv(b), color);
    }
}

} // namespace engine
