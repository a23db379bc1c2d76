// The committed screen templates read at arm's length: each label against what lies behind it has a contrast
// of 4.5:1 or better (the relative-luminance ratio of sRGB colours), over any part of the 3D scene that shows
// through a translucent backing; white text over the scene carries the 4 px ink ring instead; and the
// segment badges of the progress bar never wear the colour of a loss.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "GameCommon/Common/View/UI/UITheme.h"

namespace {
using Json = nlohmann::json;

// Checks the text colours of the committed templates by arithmetic on their JSON, without drawing
// anything. Hex strings and theme colours are brought into one type with channels from 0 to 1,
// which the luminance and contrast functions take. The label test finds a label's text by its path
// of names, lays the listed backings over each sample scene colour from the bottom up, and wants a
// ratio of at least 4.5 unless an ink ring stands in for it. The badge test compares the badge
// tints with the loss colour and with the look of a segment not reached.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

// Takes #RRGGBB or #RRGGBBAA. The first character is skipped unread, and alpha stays 1 unless the
// string has exactly nine characters. A string that ends before the blue pair makes substr or stoi
// throw, which fails the running test.
Rgba FromHex(const std::string& hex) {
    Rgba c;
    auto byte = [&](size_t at) { return std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0; };
    c.r = byte(1);
    c.g = byte(3);
    c.b = byte(5);
    if (hex.size() == 9)
        c.a = byte(7);
    return c;
}
Rgba FromTheme(engine::Color c) {
    return {c.r, c.g, c.b, c.a};
}

double Luminance(const Rgba& c) {
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
// The swap puts the lighter colour on top, so the argument order does not matter and the result
// runs from 1 (equal luminance) to 21. The 0.05 also keeps black from dividing by zero: white on
// black is 1.05 / 0.05.
double Contrast(const Rgba& a, const Rgba& b) {
    double la = Luminance(a), lb = Luminance(b);
    if (la < lb)
        std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}
// `top` (with its alpha) laid over the opaque `under`.
Rgba Over(const Rgba& top, const Rgba& under) {
    // The alpha of `under` is not read and the result is opaque, so it can serve as `under` for
    // the next layer up.
    return {top.r * top.a + under.r * (1 - top.a), top.g * top.a + under.g * (1 - top.a),
            top.b * top.a + under.b * (1 - top.a), 1};
}

TEST(TemplateContrastTest, TheContrastOfColoursIsTheLuminanceRatio) {
    const Rgba white = FromHex("#FFFFFF"), black = FromHex("#000000");
    EXPECT_NEAR(Contrast(white, black), 21, 1e-9);
    EXPECT_NEAR(Contrast(black, white), 21, 1e-9);
    // This grey falls just short of the 4.5 limit, so a small error in the curve or the weights
    // shows here.
    EXPECT_NEAR(Contrast(FromHex("#777777"), white), 4.48, 0.01);
    EXPECT_NEAR(Contrast(FromTheme(UITheme::Ink), white), 13.49, 0.01);
    // Alpha 0x80 is 128/255, which leaves 127/255 of the white showing through.
    const Rgba half = Over(FromHex("#00000080"), white);
    EXPECT_NEAR(half.r, 127 / 255.0, 0.01);
}

// Never throws on bad JSON: a missing file reads as empty text, and the parse then gives a
// discarded value that is not an object. Callers notice through is_object() or a null from At.
Json Load(const std::string& path) {
    std::ifstream in(std::filesystem::path(HOPPING_SOURCE_DIR) / "assets/Resources" / path);
    std::stringstream s;
    s << in.rdbuf();
    return Json::parse(s.str(), nullptr, false);
}

// The object at a path of names below the root ("TopBar/CoinGroup/CoinText").
const Json* At(const Json& root, const std::string& path) {
    // The result points into `root`, which must outlive it. Among siblings of the same name the
    // first one wins, and an empty path gives the root itself.
    const Json* o = &root;
    std::stringstream parts(path);
    std::string name;
    while (std::getline(parts, name, '/')) {
        const Json* next = nullptr;
        if (o->contains("children"))
            for (const Json& c : (*o)["children"])
                if (c.value("name", "") == name) {
                    next = &c;
                    break;
                }
        if (!next)
            return nullptr;
        o = next;
    }
    return o;
}
const Json* Part(const Json* o, const char* type) {
    // A null object passes straight through, so Part(At(...)) needs only one null check for a
    // wrong path and a missing component alike.
    if (o)
        for (const Json& c : (*o)["components"])
            if (c.value("type", "") == type)
                return &c;
    return nullptr;
}

// What may show through behind a translucent backing: the sky at both ends, a white tray, the dark rails.
const std::vector<Rgba>& SceneColours() {
    static const std::vector<Rgba> s = {FromTheme(UITheme::SkyTop), FromTheme(UITheme::SkyBottom),
                                        FromHex("#FFFFFF"), FromTheme(UITheme::Ink), FromHex("#000000")};
    return s;
}

// A white label over the scene must have the ring; elsewhere a ring is accepted in place of the
// backing check; what remains is measured against its backings. An ASSERT ends the whole test at
// the first broken path, while a poor ratio is reported and the loop goes on.
TEST(TemplateContrastTest, EveryLabelReadsAgainstWhatIsBehindIt) {
    const struct {
        const char* file;
        const char* label;
        std::vector<const char*> behind; // the backings from the bottom up, over the scene; empty: the scene
        bool overScene;                  // white over the open scene or sky: the ring is required
    } cases[] = {
        {"B_UI/Prefabs/Battle/BattleMainUI.prefab", "TopBar/LevelTextShadow/LevelText", {}, true},
        {"B_UI/Prefabs/Battle/BattleMainUI.prefab",
         "TopBar/CoinGroup/CoinText",
         {"TopBar/CoinGroup/Back"},
         true},
        {"B_UI/Prefabs/Battle/BattleMainUI.prefab", "HomeGroup/TouchStartShadow/TouchStart", {}, true},
        {"B_UI/Prefabs/Battle/BattleMainUI.prefab", "Introid1/Line", {"Introid1/Card"}, false},
        {"B_UI/Prefabs/Battle/BattleMainUI.prefab", "Introid1/Pulse", {"Introid1/Card"}, false},
        {"B_UI/Prefabs/Battle/BattleMainUI.prefab", "Introid3/Pulse", {"Introid3/Card"}, false},
        {"B_UI/Prefabs/Result/ResultSceneUI.prefab", "Card/WinGroup/Title", {"Card/Face"}, false},
        {"B_UI/Prefabs/Result/ResultSceneUI.prefab", "Card/WinGroup/Subtitle", {"Card/Face"}, false},
        {"B_UI/Prefabs/Result/ResultSceneUI.prefab", "Card/WinGroup/Coins/AddScore", {"Card/Face"}, false},
        {"B_UI/Prefabs/Result/ResultSceneUI.prefab",
         "Card/WinGroup/NextBtn/LabelShadow/Label",
         {"Card/Face", "Card/WinGroup/NextBtn"},
         false},
        {"B_UI/Prefabs/Result/ResultSceneUI.prefab",
         "Card/WinGroup/AgainBtn/LabelShadow/Label",
         {"Card/Face", "Card/WinGroup/AgainBtn"},
         false},
        {"B_UI/Prefabs/Result/ResultSceneUI.prefab", "Card/LoseGroup/Title", {"Card/Face"}, false},
        {"B_UI/Prefabs/Result/ResultSceneUI.prefab", "Card/LoseGroup/Subtitle", {"Card/Face"}, false},
        {"B_UI/Prefabs/Result/ResultSceneUI.prefab", "Card/LoseGroup/Level", {"Card/Face"}, false},
        {"B_UI/Prefabs/Result/ResultSceneUI.prefab",
         "Card/LoseGroup/SkipBtn/Label",
         {"Card/Face", "Card/LoseGroup/SkipBtn"},
         false},
        {"B_UI/Prefabs/Battle/MapListPanel.prefab", "TitleBar/TitleShadow/Title", {"TitleBar/Back"}, true},
        {"B_UI/Prefabs/Battle/MapListPanel.prefab",
         "Viewport/Items/MapListItem/Unlocked/Number",
         {"Viewport/Items/MapListItem/Unlocked/Face"},
         false},
        {"B_UI/Prefabs/Common/SettingUI.prefab", "Card/Title", {"Card/Face"}, false},
        {"B_UI/Prefabs/Common/SettingUI.prefab", "Card/MusicRow/Label", {"Card/Face"}, false},
        {"B_UI/Prefabs/Common/SettingUI.prefab",
         "Card/ConfirmBtn/LabelShadow/Label",
         {"Card/Face", "Card/ConfirmBtn"},
         false},
        {"UI/Prefabs/Common/UI/NoticePanel.prefab", "Content/Title", {"Content/Face"}, false},
        {"UI/Prefabs/Common/UI/NoticePanel.prefab", "Content/Message", {"Content/Face"}, false},
        {"UI/Prefabs/Common/UI/NoticePanel.prefab",
         "Content/DoubleBtn/Cancel/Label",
         {"Content/Face", "Content/DoubleBtn/Cancel"},
         false},
        {"UI/Prefabs/Common/UI/NoticePanel.prefab",
         "Content/DoubleBtn/Confirm/Label",
         {"Content/Face", "Content/DoubleBtn/Confirm"},
         false},
        {"UI/Prefabs/Common/FakeSceneLoadingAnim.prefab", "Hint", {"Sky"}, true},
    };
    const Rgba ring = FromTheme(UITheme::TextOutlineColor);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.label);
        const Json root = Load(c.file);
        ASSERT_TRUE(root.is_object());
        const Json* text = Part(At(root, c.label), "Text");
        ASSERT_NE(text, nullptr);
        const Rgba colour = FromHex((*text)["color"]);
        // The width is tested first, so outlineColor is read only from a text that has an outline.
        // A ring that is too thin, or too close to the text's colour, does not count.
        const bool ringed = text->contains("outlineWidth") &&
                            (*text)["outlineWidth"].get<double>() >= UITheme::TextOutline &&
                            Contrast(FromHex((*text)["outlineColor"]), colour) >= 4.5;
        // The margin lets near-whites through: F3 (0.953) still counts as white, F2 (0.949) does
        // not.
        const bool white = colour.r > 0.95 && colour.g > 0.95 && colour.b > 0.95;
        // For these labels the `behind` list is not consulted; it matters only if the label stops
        // being white and has no ring.
        if (c.overScene && white) {
            EXPECT_TRUE(ringed) << "white over the scene carries the ink ring of " << UITheme::TextOutline;
            continue;
        }
        if (ringed) {
            EXPECT_GE(Contrast(ring, colour), 4.5);
            continue;
        }
        // Every sample colour must pass, since the scene moves behind the panel. An opaque backing
        // hides the scene, and the five rounds then give the same ratio.
        for (const Rgba& scene : SceneColours()) {
            Rgba back = scene;
            for (const char* b : c.behind) {
                const Json* image = Part(At(root, b), "Image");
                ASSERT_NE(image, nullptr) << b;
                // Each layer is laid on the result of those below it, so the order of `behind`
                // matters. White at alpha 0x80 over a black scene gives a grey of 128/255.
                back = Over(FromHex((*image)["color"]), back);
            }
            // The label's own alpha is blended in before measuring: black text at alpha 0x80 on
            // white reaches only about 4.0, not 21.
            const double ratio = Contrast(Over(colour, back), back);
            EXPECT_GE(ratio, 4.5) << "behind: " << back.r << " " << back.g << " " << back.b;
        }
    }
}

TEST(TemplateContrastTest, SegmentBadgesShowHowASegmentWentWithoutTheColourOfALoss) {
    const Json root = Load("B_UI/Prefabs/Battle/BattleMainUI.prefab");
    const Rgba coral = FromTheme(UITheme::Coral);
    for (const char* tu : {"tu1", "tu2", "tu3", "tu4"}) {
        const Json* icon = At(root, std::string("BattleGroup/Timu/") + tu);
        ASSERT_NE(icon, nullptr) << tu;
        // Child 0 is the look of a segment not reached; children 1 to 3 are the looks of a reached
        // one. The loop below relies on that order.
        ASSERT_EQ((*icon)["children"].size(), 4u);
        const Rgba notReached = FromHex((*Part(&(*icon)["children"][0], "Image"))["color"]);
        for (size_t i = 1; i < 4; ++i) {
            SCOPED_TRACE(std::string(tu) + " child " + std::to_string(i));
            const Rgba look = FromHex((*Part(&(*icon)["children"][i], "Image"))["color"]);
            // The channel differences are added up, so a shift of just over 0.1 in each channel is
            // enough.
            EXPECT_GT(std::abs(look.r - coral.r) + std::abs(look.g - coral.g) + std::abs(look.b - coral.b),
                      0.3)
                << "a reached segment is a good outcome, not a loss";
            // A ratio of exactly 1 means equal luminance, so a tint that differs in hue or alpha
            // alone would fail here.
            EXPECT_NE(Contrast(look, notReached), 1.0) << "a result looks unlike a segment not reached";
        }
    }
}

} // namespace
