/*
 * Checks the geometry that UI graphics produce, first alone and then as part of a frame. Images
 * and texts fill a UiMesh from a rectangle in their own space, and the tests measure its area,
 * corner positions, texture coordinates and colours. The fixture tests go on to build whole
 * frames, where canvases turn those meshes into overlay lists in window pixels. Fonts hold glyph
 * atlases that outlive a single mesh, so tests sharing a font also share what earlier ones added
 * to its atlas.
 */
#include <cmath>

#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"

using namespace uitest;

namespace {
// Adds up triangle areas, taking the absolute value so that winding does not matter. Overlapping
// triangles count twice, so a total equal to the rectangle speaks against both gaps and overlaps.
float Area(const UiMesh& m) {
    float a = 0;
    // Written as i + 2 < size rather than i < size - 2, which would wrap round for an empty mesh.
    for (size_t i = 0; i + 2 < m.vertices.size(); i += 3) {
        const auto &p = m.vertices[i], &q = m.vertices[i + 1], &r = m.vertices[i + 2];
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

// Gives an opaque white texture; without a border argument the sprite has nothing to slice.
std::shared_ptr<Sprite> MakeSprite(int w, int h, SpriteBorder border = {}) {
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    t->rgba.assign(static_cast<size_t>(w * h * 4), 255);
    return Sprite::FromTexture(t, border);
}

// Loaded at the first call and shared by later ones. A failed load is kept as null too, so it
// would not be tried again.
std::shared_ptr<Font> TestFont() {
    static std::shared_ptr<Font> f = [] {
        auto font = Font::Load(HOPPING_SOURCE_DIR "/assets/Fonts/DejaVuSans.ttf");
        if (font)
            font->AddFallback(HOPPING_SOURCE_DIR "/assets/Fonts/DroidSansFallbackFull.ttf");
        return font;
    }();
    return f;
}
} // namespace

TEST(ImageTest, FilledAreaFollowsTheFillAmount) {
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        // Fraction of the rectangle covered. The amounts 1.5 and -1 lie outside the range and must
        // act as 1 and 0.
        float amount, expectedFraction;
    } cases[] = {
        {FillMethod::Horizontal, 0, true, 0.3f, 0.3f},     {FillMethod::Horizontal, 1, true, 0.3f, 0.3f},
        {FillMethod::Vertical, 0, true, 0.6f, 0.6f},       {FillMethod::Radial360, 0, true, 0.125f, 0.125f},
        {FillMethod::Radial360, 1, false, 0.375f, 0.375f}, {FillMethod::Radial360, 2, true, 0.5f, 0.5f},
        {FillMethod::Radial360, 3, true, 0.875f, 0.875f},  {FillMethod::Radial360, 0, true, 1.5f, 1},
        {FillMethod::Radial360, 0, true, -1, 0},
    };
    // A square of area 10000. On a square a radial sweep covers area in proportion to its angle
    // only at multiples of 45 degrees, hence amounts in eighths: 0.125 gives 1250, whereas 0.1 (36
    // degrees) would cover about 908 and not 1000. Keep to eighths when adding radial cases.
    const UiRect rect{-50, -50, 100, 100};
    for (const Case& c : cases) {
        Image img;
        img.type = ImageType::Filled;
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.fillClockwise = c.clockwise;
        img.SetFillAmount(c.amount);
        EXPECT_GE(img.FillAmount(), 0.f);
        EXPECT_LE(img.FillAmount(), 1.f);
        UiMesh mesh;
        img.Populate(mesh, rect, 1);
        EXPECT_NEAR(Area(mesh) / 10000.f, c.expectedFraction, 1e-4f)
            << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount;
    }
}

TEST(ImageTest, RadialFillStartsAtItsOriginAndTurnsClockwise) {
    Image img;
    img.type = ImageType::Filled;
    img.fillMethod = FillMethod::Radial360;
    img.fillOrigin = 0; // bottom
    img.SetFillAmount(0.25f);
    UiMesh mesh;
    img.Populate(mesh, {-50, -50, 100, 100}, 1);
    // A clockwise quarter from the bottom covers the lower-left quadrant only.
    for (const OverlayVertex& v : mesh.vertices) {
        // The rectangle is centred on the origin and y points up, so lower left means both
        // coordinates at or below zero. The tolerance is for vertices on the axes.
        EXPECT_LE(v.x, 1e-4f);
        EXPECT_LE(v.y, 1e-4f);
    }
}

TEST(ImageTest, HorizontalFillSamplesTheSameShareOfTheSprite) {
    Image img;
    img.sprite = MakeSprite(200, 100);
    img.type = ImageType::Filled;
    img.fillMethod = FillMethod::Horizontal;
    img.SetFillAmount(0.25f);
    UiMesh mesh;
    img.Populate(mesh, {0, 0, 200, 100}, 1);
    float maxU = 0;
    for (const OverlayVertex& v : mesh.vertices)
        maxU = std::max(maxU, v.u);
    // A quarter of the width shows the sprite's first quarter, u from 0 to 0.25. A maximum of 1
    // would mean the whole sprite squeezed into the filled part.
    EXPECT_FLOAT_EQ(maxU, 0.25f);
    EXPECT_EQ(mesh.texture, img.sprite->texture);
}

TEST(ImageTest, SlicedImageKeepsItsBorders) {
    Image img;
    img.sprite = MakeSprite(30, 30, {10, 10, 10, 10});
    img.type = ImageType::Sliced;
    UiMesh mesh;
    img.Populate(mesh, {0, 0, 300, 100}, 1);
    // Nine parts of two triangles each, 54 vertices.
    EXPECT_EQ(mesh.vertices.size(), 9u * 6u);
    EXPECT_NEAR(Area(mesh), 300 * 100, 1e-2f);
    bool cornerFound = false;
    for (const OverlayVertex& v : mesh.vertices)
        if (std::fabs(v.x - 10) < 1e-4f && std::fabs(v.y - 10) < 1e-4f)
            cornerFound = true;
    EXPECT_TRUE(cornerFound); // the corner part stays 10 units wide
    img.fillCenter = false;
    // Emptied so that the area below comes from the second fill alone.
    mesh.Clear();
    img.Populate(mesh, {0, 0, 300, 100}, 1);
    // The centre is 300 - 20 by 100 - 20, that is 280 x 80, which leaves 7600 for the frame.
    EXPECT_NEAR(Area(mesh), 300 * 100 - 280 * 80, 1e-2f);
}

TEST(ImageTest, SlicedImageSmallerThanItsBordersShrinksThemByOneFactor) {
    Image img;
    img.sprite = MakeSprite(140, 140, {70, 70, 70, 70}); // a pill: full-radius ends
    img.type = ImageType::Sliced;
    UiMesh mesh;
    img.Populate(mesh, {0, 0, 400, 70}, 1); // half the height: ends must stay half circles, 35 wide
    // Top and bottom borders need 140 but have 70, a factor of 0.5. It applies to the left and
    // right borders as well, although 400 is wide enough for them, so they become 35.
    EXPECT_NEAR(Area(mesh), 400 * 70, 1e-2f);
    bool endFound = false;
    for (const OverlayVertex& v : mesh.vertices)
        if (std::fabs(v.x - 35) < 1e-4f)
            endFound = true;
    EXPECT_TRUE(endFound);
}

TEST_F(UiFixture, NativeSizeIsTheSpriteSize) {
    Image* img = MakeElement("i", canvas->Owner(), {0, 0}, {1, 1});
    // Stretches the element with its parent, so its size is no longer just the size delta; the
    // native size has to come out right all the same.
    img->GetRectTransform()->SetAnchors({0, 0}, {1, 1});
    img->sprite = MakeSprite(64, 32);
    img->SetNativeSize();
    EXPECT_EQ(img->GetRectTransform()->Size(), (Vec2{64, 32}));
}

TEST(TextTest, DecodesUtf8) {
    // Damaged input gives one U+FFFD for each byte that cannot be used, and decoding goes on after
    // it: the two bytes of a cut-off character give two, and the z after a stray 0xFF survives.
    struct Case {
        const char* text;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"Ab", {0x41, 0x62}},
        {"\xC3\xA9", {0xE9}},
        {"\xE4\xB8\xAD\xE6\x96\x87", {0x4E2D, 0x6587}}, // 中文
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xE4\xB8", {0xFFFD, 0xFFFD}}, // cut short
        {"a\xFFz", {0x61, 0xFFFD, 0x7A}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text::DecodeUtf8(c.text), c.expected) << c.text;
}

TEST(TextTest, ShippedFontHasLatinAndChineseGlyphs) {
    auto font = TestFont();
    ASSERT_TRUE(font);
    for (uint32_t cp : {uint32_t('A'), uint32_t('z'), 0x4E2Du, 0x8BBEu, 0x97F3u})
        EXPECT_TRUE(font->GetGlyph(cp, 32).exists) << cp;
    auto shipped = Font::Default(); // found beside the executable, with the Chinese fallback
    ASSERT_TRUE(shipped);
    EXPECT_TRUE(shipped->GetGlyph('H', 20).exists);
    EXPECT_TRUE(shipped->GetGlyph(0x4E2D, 20).exists);
    // A width and an advance of this size show a glyph with a real bitmap, not an empty or
    // placeholder-thin entry.
    const Font::Glyph& g = font->GetGlyph(0x4E2D, 32);
    EXPECT_GT(g.atlasW, 10);
    EXPECT_GT(g.advance, 20);
}

// Templates pick a shipped font by its name: the bold face of labels, sharing one font (and one atlas)
// however many texts use it, with the Chinese fallback; a name that is no shipped font fails the template
// with a line naming it.
TEST_F(UiFixture, TextPicksAShippedFontByName) {
    ResourceStore store(HOPPING_SOURCE_DIR "/assets/Resources");
    // Builds a one-component template around the font name. Gives null when the template does not
    // parse or yields no object, which is what the bad names below rely on.
    auto text = [&](const std::string& font) -> Text* {
        auto t = Template::Parse(R"({"name": "label", "components": [{"type": "Text", "font": ")" + font +
                                     R"("}]})",
                                 "T/Label.prefab", &store);
        SceneObject* o = t ? Instantiate(t) : nullptr;
        return o ? o->Get<Text>() : nullptr;
    };
    LogCapture log;
    Text* bold = text("DejaVuSans-Bold");
    ASSERT_TRUE(bold) << log.All();
    ASSERT_TRUE(bold->font);
    // Compares pointers: the same name must give the same font object, and so one atlas.
    EXPECT_EQ(bold->font, Font::Named("DejaVuSans-Bold"));
    EXPECT_EQ(bold->font, text("DejaVuSans-Bold")->font);
    ASSERT_TRUE(Font::Default());
    EXPECT_NE(bold->font, Font::Default());
    // The bold H is wider than the default one, which shows that the bold face was loaded and not
    // the default under another name.
    EXPECT_GT(bold->font->GetGlyph('H', 48).advance, Font::Default()->GetGlyph('H', 48).advance);
    EXPECT_TRUE(bold->font->GetGlyph(0x4E2D, 48).exists);
    EXPECT_EQ(text("DejaVuSans")->font, Font::Named("DejaVuSans"));
    EXPECT_TRUE(log.All().empty()) << log.All();

    // The second name would reach a real font if it were pasted into a path, so it shows that
    // names are looked up and not treated as paths.
    for (const char* bad : {"NoSuchFont", "../Fonts/DejaVuSans-Bold", ""}) {
        // Separate from the outer capture, so each bad name must produce its own line naming the
        // template.
        LogCapture failed;
        EXPECT_FALSE(text(bad)) << bad;
        EXPECT_TRUE(failed.Contains("T/Label.prefab")) << failed.All();
        EXPECT_FALSE(Font::Named(bad));
    }
}

TEST_F(UiFixture, TextWrapsAtItsWidth) {
    Text* text = MakeElement<Text>("t", canvas->Owner(), {0, 0}, {0, 400});
    text->font = TestFont();
    text->fontSize = 40;
    // Text with spaces breaks between words, so at 150 each of the three words gets a line. The
    // Chinese text has no spaces and must break between characters: two of about 40 units fit in
    // 90, three do not. A newline starts a line even where the width would hold everything.
    struct Case {
        const char* text;
        float width;
        HorizontalWrapMode wrap;
        int lines;
    } cases[] = {
        {"Hold To Start", 1000, HorizontalWrapMode::Wrap, 1},
        {"Hold To Start", 150, HorizontalWrapMode::Wrap, 3},
        {"Hold To Start", 150, HorizontalWrapMode::Overflow, 1},
        {"one\ntwo", 1000, HorizontalWrapMode::Wrap, 2},
        {"\xE8\xAE\xBE\xE7\xBD\xAE\xE9\x9F\xB3\xE4\xB9\x90", 90, HorizontalWrapMode::Wrap,
         2}, // 设置音乐: two per line
    };
    for (const Case& c : cases) {
        // One element serves all cases, so the line count has to follow changes to text, wrap mode
        // and width and must not be left from the previous case.
        text->text = c.text;
        text->horizontalOverflow = c.wrap;
        text->GetRectTransform()->SetSizeDelta({c.width, 400});
        EXPECT_EQ(text->LineCount(), c.lines) << c.text << " in " << c.width;
    }
}

TEST_F(UiFixture, TextIsAlignedInItsRectangle) {
    Text* text = MakeElement<Text>("t", canvas->Owner(), {0, 0}, {600, 300});
    text->font = TestFont();
    text->text = "Hi";
    struct Case {
        TextAnchor anchor;
        // The rectangle is 600 x 300 around the origin with y up, so it runs from -300 to 300 and
        // from -150 to 150. The corner anchors must keep the text within 100 units of their
        // corner.
        float minX, maxX, minY, maxY; // bounds the glyphs must lie in (own space)
    } cases[] = {
        {TextAnchor::UpperLeft, -300, -200, 50, 150},
        {TextAnchor::MiddleCenter, -60, 60, -50, 50},
        {TextAnchor::LowerRight, 200, 300, -150, -50},
    };
    for (const Case& c : cases) {
        text->alignment = c.anchor;
        UiMesh mesh;
        text->Populate(mesh, text->GetRectTransform()->Rect(), 1);
        ASSERT_FALSE(mesh.vertices.empty());
        // The mesh must name the atlas that its texture coordinates refer to.
        EXPECT_EQ(mesh.texture, text->font->Atlas());
        for (const OverlayVertex& v : mesh.vertices) {
            EXPECT_GE(v.x, c.minX);
            EXPECT_LE(v.x, c.maxX);
            EXPECT_GE(v.y, c.minY);
            EXPECT_LE(v.y, c.maxY);
        }
    }
}

TEST_F(UiFixture, OverlayListsAreInDrawOrderAndInWindowPixels) {
    Image* back = MakeElement("back", canvas->Owner(), {0, 0}, {100, 100});
    back->color = {1, 0, 0, 0.5f};
    // The higher sorting order must put this canvas in the later list, drawn over the first.
    Canvas* top = MakeCanvas("top", 10);
    MakeElement<RawImage>("front", top->Owner(), {0, 0}, {10, 10});
    scene.GetScreen().SetSize(540, 960);
    const std::vector<OverlayList>& lists = RenderWorld::Of(scene).BuildFrame(scene).overlayLists;
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].sortingOrder, 0);
    EXPECT_EQ(lists[1].sortingOrder, 10);
    EXPECT_EQ(lists[0].camera, nullptr);
    ASSERT_EQ(lists[0].batches.size(), 1u);
    // Start beyond any expected position, so the first vertex replaces them all.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const OverlayVertex& v : lists[0].batches[0].vertices) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
        EXPECT_FLOAT_EQ(v.color.a, 0.5f);
    }
    // 100 reference units at half scale, centred on the 540 x 960 window.
    EXPECT_FLOAT_EQ(minX, 245);
    // Half of 100 is 50 pixels, 25 to each side of the centre at (270, 480): 245 to 295 across and
    // 455 to 505 up.
    EXPECT_FLOAT_EQ(maxX, 295);
    EXPECT_FLOAT_EQ(minY, 455);
    EXPECT_FLOAT_EQ(maxY, 505);
}

// A label's outline and shadow are copies of its glyphs under it, in their own colours scaled by the label's
// alpha (so they fade with it); the canvas puts every glyph on whole window pixels however the label lies.
TEST_F(UiFixture, TextOutlineAndShadowFadeWithTheLabelAndGlyphsLandOnWholePixels) {
    // The fractional position matters: without it glyphs could land on whole pixels with no
    // rounding at all.
    Text* text = MakeElement<Text>("t", canvas->Owner(), {0.37f, -0.61f}, {600, 200});
    text->font = TestFont();
    text->text = "Cancel";
    text->fontSize = 48;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = {1, 1, 1, 0.5f};
    // The undecorated mesh is the yardstick for vertex count and positions below.
    UiMesh plain;
    text->Populate(plain, text->GetRectTransform()->Rect(), 1);
    const size_t n = plain.vertices.size();
    ASSERT_GT(n, 0u);
    text->outlineColor = {0, 0, 0, 1};
    text->outlineWidth = 4;
    text->shadowColor = {0, 0, 0, 0.4f};
    text->shadowOffset = {4, -4};
    UiMesh mesh;
    text->Populate(mesh, text->GetRectTransform()->Rect(), 1);
    ASSERT_EQ(mesh.vertices.size(), 10 * n); // shadow, eight outline copies, the text
    // Shadow alpha 0.4 times label alpha 0.5. The opaque outline at index n comes out at 0.5 the
    // same way.
    EXPECT_FLOAT_EQ(mesh.vertices[0].color.a, 0.2f);
    EXPECT_FLOAT_EQ(mesh.vertices[0].x, plain.vertices[0].x + 4);
    EXPECT_FLOAT_EQ(mesh.vertices[n].color.a, 0.5f);
    // The text itself comes last, after nine copies, so that it is drawn over them, and it keeps
    // its own colour and place.
    EXPECT_FLOAT_EQ(mesh.vertices[9 * n].color.r, 1);
    EXPECT_FLOAT_EQ(mesh.vertices[9 * n].x, plain.vertices[0].x);
    // A zero width and a zero alpha must drop the copies altogether, not add invisible ones.
    text->outlineWidth = 0;
    text->shadowColor.a = 0;
    text->Populate(mesh = {}, text->GetRectTransform()->Rect(), 1);
    EXPECT_EQ(mesh.vertices.size(), n);

    // Windows of different sizes and shapes give different canvas scales, so whole pixels cannot
    // come from one lucky factor.
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1920, 1080}, std::pair{1536, 2048}}) {
        scene.GetScreen().SetSize(w, h);
        const std::vector<OverlayList>& lists = RenderWorld::Of(scene).BuildFrame(scene).overlayLists;
        ASSERT_EQ(lists.size(), 1u);
        ASSERT_EQ(lists[0].batches.size(), 1u);
        // Six vertices make one glyph, so this looks at the first corner of each. Only that corner
        // is checked to be whole, not the glyph's size.
        for (size_t q = 0; q < lists[0].batches[0].vertices.size(); q += 6) {
            const OverlayVertex& v = lists[0].batches[0].vertices[q];
            EXPECT_FLOAT_EQ(v.x, std::round(v.x)) << w << "x" << h;
            EXPECT_FLOAT_EQ(v.y, std::round(v.y)) << w << "x" << h;
        }
    }
}

// The font's atlas grows while a frame is built (a later canvas asks for big new glyphs): the labels built
// before it still sample their own glyphs, so the frame equals the next one, built over the grown atlas.
TEST_F(UiFixture, ALabelBuiltBeforeTheAtlasGrowsInTheSameFrameKeepsItsGlyphs) {
    // The shared test font would not do, as other tests may already have made its atlas large
    // enough for the big glyphs.
    auto font = Font::Load(HOPPING_SOURCE_DIR "/assets/Fonts/DejaVuSans.ttf"); // its own, unused atlas
    ASSERT_TRUE(font);
    Text* first = MakeElement<Text>("first", canvas->Owner(), {0, 0}, {600, 200});
    first->font = font;
    first->text = "Level 1";
    first->fontSize = 48;
    // The higher sorting order makes this canvas come after the first label, so the atlas grows
    // once that label is already built.
    Canvas* top = MakeCanvas("top", 10);
    Text* big = MakeElement<Text>("big", top->Owner(), {0, 0}, {1080, 600});
    big->font = font;
    big->text = "WM@QB";
    big->fontSize = 400;
    // Read before any frame is built, so the growth can be proven afterwards.
    const int before = font->Atlas()->width;
    // Builds a frame and copies out its texture coordinates, since the lists belong to the render
    // world and the next frame is built there too.
    auto uvs = [&] {
        std::vector<std::pair<float, float>> out;
        const auto& lists = RenderWorld::Of(scene).BuildFrame(scene).overlayLists;
        for (const OverlayList& l : lists)
            for (const OverlayBatch& b : l.batches)
                for (const OverlayVertex& v : b.vertices)
                    out.emplace_back(v.u, v.v);
        return out;
    };
    // The atlas grows inside this call. Coordinates are fractions of the atlas size, so ones kept
    // from before the growth would be off: texel 64 is 0.25 of a width of 256 but 0.125 of 512.
    const auto during = uvs();
    ASSERT_GT(font->Atlas()->width, before) << "the big glyphs did not make the atlas grow";
    // The second frame needs no new glyphs and so serves as the reference for the first.
    EXPECT_EQ(during, uvs());
}
