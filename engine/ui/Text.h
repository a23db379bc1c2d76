#pragma once
// A text label: UTF-8 text (Chinese included) drawn with a TrueType font at a size, in a colour, aligned in
// its rectangle and wrapped at its width (between words, and between CJK characters).
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

class Text : public Graphic {
    HOP_COMPONENT(Text, Graphic)
  public:
    std::string text;
    std::shared_ptr<Font> font; // null: the default font
    int fontSize = 32;          // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    // A ring of the outline colour around every glyph, `outlineWidth` canvas units wide, and a copy of the
    // text in the shadow colour moved by `shadowOffset`, both drawn under the text; their alphas are scaled
    // by the text's own, so they fade with it. A zero width or a transparent colour draws nothing.
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;
    Color shadowColor{0, 0, 0, 0};
    Vec2 shadowOffset{0, 0};

    const std::string& GetText() const { return text; }
    void SetText(std::string t) { text = std::move(t); }
    // Lines after wrapping at the rectangle's current width (for tests and layout code).
    int LineCount(float pixelsPerUnit = 1);
    // The box of the glyphs as laid out for the rectangle's current size, own space (empty when nothing is
    // drawn); for tests and layout code that check that text fits.
    UiRect InkBounds(float pixelsPerUnit = 1);

    static std::vector<uint32_t> DecodeUtf8(std::string_view s);

    void Populate(UiMesh& mesh, const UiRect& rect, float pixelsPerUnit) override;
    void Reflect(FieldVisitor& v) override;

  private:
    struct Quad {
        Vec2 p0, p1; // canvas units, own space
        int ax, ay, aw, ah;
    };
    void Rebuild(Font& f, const UiRect& rect, float pixelsPerUnit, int pixelSize);

    // What the cached quads were built from.
    std::string m_BuiltText;
    const Font* m_BuiltFont = nullptr;
    uint64_t m_BuiltGeneration = 0;
    int m_BuiltPixelSize = 0, m_BuiltLines = 0;
    unsigned m_BuiltFlags = ~0u;
    float m_BuiltSpacing = 0;
    UiRect m_BuiltRect{-1, -1, -1, -1};
    std::vector<Quad> m_Quads;
};

} // namespace engine
