/*
 * Builds four UI screens as Json trees and returns them as text paired with their prefab paths;
 * writing them out is left to the caller. A builder function makes an object, appends components
 * and children and hands it to its parent, and the order of the children is also the drawing
 * order. Parts are tied together by string ids: one object sets an id and others name it in a
 * "ref", so both ends must change together. Ids belong to a single prefab, which is why "root" and
 * "coinIcon" can occur in several.
 */
#pragma once
// The battle screens' panel templates, laid out on the 1080 x 1920 reference canvas and anchored to the top
// and bottom edges so that taller screens only add space in the middle.
#include "tools/UiPrefabBuilderLib.h"

namespace uiprefabs {

namespace detail {
using B = Builder;
using namespace UITheme;

// Half a button is added to the margin, so a button centred on this line has its top edge exactly
// SafeMargin below the top of the screen. The battle progress group hangs 150 below the same line,
// so a change here moves both.
constexpr float kTopRow = SafeMargin + IconButtonSize * 0.5f; // centre line of the top controls
// Backings of light text over the 3D scene, opaque enough for 4.5:1 over a white tray.
constexpr float HintCardAlpha = 0.85f;
constexpr float CoinPillAlpha = 0.8f;
constexpr float SubtitleAlpha = 0.75f; // ink softened for second lines on paper, still 6:1
// At 12 it takes half of the 24 between the level grid's columns, so a frame round one tile does
// not reach the next tile.
constexpr float CurrentFrame = 12;     // width of the leaf frame round the current level's tile

// Makes a switch out of two complete looks laid over each other, with the knob at the left in the
// off part and at the right in the on part. The Toggle component reports changes to `method` on
// `target`, and ToggleSwitch gets references to both parts. `id` is the stem of the part ids, so
// it must differ between the switches of one prefab.
inline Json Toggle(const B& b, const std::string& name, const B::Box& box, const std::string& target,
                   const std::string& method, const std::string& id) {
    Json o = B::Object(name, box, id);
    // The toggle's own image is a clear hit area; the look is its off or on part.
    B::Component(o, b.ImageComp(WithAlpha(Paper, 0), nullptr, true));
    // The knob is 16 smaller than the height and centred half a height from its end, which leaves
    // 8 round it: a 96 high switch has a knob of 80 centred at 48, covering 8 to 88. The box must
    // therefore carry a real height, not a stretched one.
    const float knob = box.h - 16;
    Json off = b.Image("Off", B::Stretch(), Mute, Sprites::Pill, id + "Off", true);
    B::Add(off, b.Image("Knob", B::At(0, 0.5f, box.h * 0.5f, 0, knob, knob), Paper, Sprites::Circle));
    B::Add(o, off);
    Json on = b.Image("On", B::Stretch(), Leaf, Sprites::Pill, id + "On", true);
    B::Add(on, b.Image("Knob", B::At(1, 0.5f, -box.h * 0.5f, 0, knob, knob), Paper, Sprites::Circle));
    B::Add(o, on);
    Json t;
    t["type"] = "Toggle";
    t["onValueChanged"] = Json::array({Json{{"target", Json{{"ref", target}}}, {"method", method}}});
    B::Component(o, t);
    B::Component(o, Json{{"type", "ToggleSwitch"},
                         {"onPart", Json{{"ref", id + "On"}}},
                         {"offPart", Json{{"ref", id + "Off"}}}});
    B::Component(o, Json{{"type", "ButtonSFX"}});
    return o;
}

// One segment icon of the progress bar: child 0 not reached, 1 the block was hit, 2 reached, 3 wrecked.
inline Json SegmentIcon(const B& b, int k, float x, const std::string& id) {
    const float s = 72;
    Json o = B::Object("tu" + std::to_string(k), B::At(0, 0.5f, x, 0, s, s), id);
    B::Add(o, b.Image("NotReached", B::Stretch(), Mute, Sprites::Circle));
    struct Look {
        const char* name;
        engine::Color color;
        const char* icon;
    } looks[] = {
        // Every result is a good one: leaf when reached, sun when the block was hit or the segment smashed.
        {"Hit", Sun, Sprites::Star},
        {"Reached", Leaf, Sprites::Check},
        {"Wrecked", Sun, Sprites::Segment}};
    // The order of `looks` fixes child indexes 1 to 3, after NotReached at 0, so reordering the
    // table changes what an index means. Each look covers the whole icon and starts inactive, so
    // the Mute circle shows until one of them is switched on.
    for (const Look& l : looks) {
        Json c = b.Image(l.name, B::Stretch(), l.color, Sprites::Circle);
        B::Add(c, b.Image("Icon", B::At(0.5f, 0.5f, 0, 0, s * 0.62f, s * 0.62f), Paper, l.icon));
        B::Inactive(c);
        B::Add(o, c);
    }
    return o;
}

// A tutorial hint card near the bottom: its children are the card, a line of text and (third) a pulsing
// line of text.
// `words` is the key of the line; the pulsing line's key adds ".pulse". The card is dark enough that white
// and sun read on it over the brightest scene.
inline Json Hint(const B& b, const std::string& name, float y, const std::string& words,
                 const std::string& id) {
    Json o = B::Object(name, B::Row(0, y, 300, SafeMargin), id);
    B::Add(o, b.Image("Card", B::Stretch(), WithAlpha(Ink, HintCardAlpha), Sprites::Panel, "", true));
    B::Add(o, B::Keyed(B::Label("Line", B::Row(1, -90, 100, PanelPadding), "", BodySize + 12, Paper), words));
    Json p = B::Keyed(B::Label("Pulse", B::Row(0, 90, 100, PanelPadding), "", NumberSize - 12, Sun),
                      words + ".pulse");
    Json pulseCtl;
    pulseCtl["type"] = "TouchSanControl";
    pulseCtl["startColor"] = Hex(Sun);
    pulseCtl["endColor"] = Hex(Paper);
    B::Component(p, pulseCtl);
    B::Inactive(p);
    B::Add(o, p);
    return o;
}

// Four rows, 120 apart from -190 to -550, hold two steppers and two switches, with a slider from 0
// to 1 near the bottom edge. The switches and the slider call the component with the id "hud",
// which BattleHud supplies, so the panel has to be part of the battle prefab.
inline Json DebugPanel(const B& b) {
    Json o = b.Panel("DebugPanel", B::At(0.5f, 0.5f, 0, 0, 840, 720), "debugObj");
    B::Add(o, B::Keyed(B::Label("Title", B::Row(1, -70, 90), "", ButtonSize, Ink), "debug.title"));
    // Adds one row: label, minus, value, plus. The last three are 110 wide with centres 110 apart
    // and cover 65 to 395 right of the panel's middle, 25 short of its edge at 420. The plus id
    // comes before the minus id in the parameters although minus is built first; swapping the two
    // would reverse the buttons.
    auto stepper = [&](const std::string& what, const std::string& key, float y, const std::string& textId,
                       const std::string& plusId, const std::string& minusId) {
        B::Add(o, B::Keyed(B::Label(what, B::At(0, 1, 220, y, 360, 100), "", BodySize, Ink, 3), key));
        B::Add(o, b.Button(what + "Minus", B::At(0.5f, 1, 120, y, 110, 100), Coral, "-", "hud", "", nullptr,
                           minusId));
        B::Add(o,
               B::Label(what + "Value", B::At(0.5f, 1, 230, y, 110, 100), "5", ButtonSize, Ink, 4, textId));
        B::Add(o, b.Button(what + "Plus", B::At(0.5f, 1, 340, y, 110, 100), Leaf, "+", "hud", "", nullptr,
                           plusId));
    };
    stepper("Swing speed", "debug.speed", -190, "speedText", "speedButtonjia", "speedButtonjian");
    stepper("Throw force", "debug.force", -310, "forcespeedText", "forcespeedButtonjia",
            "forcespeedButtonjian");
    B::Add(o, B::Keyed(B::Label("Direction", B::At(0, 1, 220, -430, 360, 100), "", BodySize, Ink, 3),
                       "debug.bend"));
    B::Add(o, Toggle(b, "DirToggle", B::At(0.5f, 1, 230, -430, 180, 90), "hud", "SetToggle", "_toggle"));
    B::Add(o,
           B::Keyed(B::Label("Free", B::At(0, 1, 220, -550, 360, 100), "", BodySize, Ink, 3), "debug.free"));
    B::Add(o, Toggle(b, "FreeToggle", B::At(0.5f, 1, 230, -550, 180, 90), "hud", "SetnorandoneChange",
                     "_OnChangetoggle"));
    Json slider = B::Object("VelocitySlider", B::Row(0, 70, 40, 80), "_slider");
    B::Component(slider, b.ImageComp(Mute, Sprites::Pill, true, true));
    Json fill = b.Image("Fill", B::Stretch(), Sun, Sprites::Pill, "sliderFill", true);
    B::Add(slider, fill);
    Json s;
    s["type"] = "Slider";
    s["minValue"] = 0;
    s["maxValue"] = 1;
    s["fillRect"] = Json{{"ref", "sliderFill"}};
    s["onValueChanged"] =
        Json::array({Json{{"target", Json{{"ref", "hud"}}}, {"method", "OnSliderValueChange"}}});
    B::Component(slider, s);
    B::Add(o, slider);
    // The step buttons are bound by the HUD at its first frame; their template bindings are removed here.
    for (auto& child : o["children"])
        for (auto& c : child["components"])
            if (c["type"] == "Button")
                c["onClick"] = Json::array();
    // By now the loop has emptied the bindings of the four step buttons, which are direct children
    // of the panel. The switches kept theirs, because their component is a Toggle and not a
    // Button.
    B::Inactive(o);
    return o;
}

// The full-screen touch surface comes first, so every control drawn after it takes its own presses.
inline Json BattleTouchSurface(const Builder& b) {
    // The image is fully clear but takes presses, so the whole screen acts as one touch area.
    // BattleJoinPadEvent points to "surface", the object it sits on, and the HUD's touchPad uses
    // the same id.
    Json surface = B::Object("TouchSurface", B::Stretch(), "surface");
    B::Component(surface, b.ImageComp(WithAlpha(Paper, 0), nullptr, true));
    Json pad;
    pad["type"] = "BattleJoinPad";
    pad["joinPadView"] = Json{{"ref", "padView"}};
    pad["joinPadBall"] = Json{{"ref", "padBall"}};
    B::Component(surface, pad);
    B::Component(surface, Json{{"type", "BattleJoinPadEvent"}, {"joinPad", Json{{"ref", "surface"}}}});
    Json view = B::Object("JoinPadView", B::At(0.5f, 0.5f, 0, 0, 200, 200), "padView");
    B::Add(view,
           b.Image("JoinPadBall", B::At(0.5f, 0.5f, 0, 0, 80, 80), WithAlpha(Paper, 0), nullptr, "padBall"));
    B::Add(surface, view);
    return surface;
}

// Top bar: settings and level list on the left, the level in the middle, the coins on the right.
inline Json BattleTopBar(const Builder& b) {
    Json top = B::Object("TopBar", B::Row(1, -kTopRow, IconButtonSize), "topBar");
    B::Add(top,
           b.IconButton("SettingBtn",
                        B::At(0, 0.5f, SafeMargin + IconButtonSize * 0.5f, 0, IconButtonSize, IconButtonSize),
                        Coral, Sprites::Gear, "hud", "OnClickSetting"));
    // One and a half buttons plus 24 beyond the margin put the left edge 24 to the right of the
    // settings button.
    B::Add(top, b.IconButton("LevelListBtn",
                             B::At(0, 0.5f, SafeMargin + IconButtonSize * 1.5f + 24, 0, IconButtonSize,
                                   IconButtonSize),
                             SkyBottom, Sprites::List, "hud", "OnClickLevelList"));
    B::Add(top, B::ShadowLabel("LevelText", B::At(0.5f, 0.5f, 0, 0, 360, IconButtonSize), "", NumberSize,
                               Paper, 4, "levelText", true));
    Json coins = B::Object("CoinGroup", B::At(1, 0.5f, -SafeMargin - 150, 0, 300, 100), "coinGroup");
    B::Add(coins, b.Image("Back", B::Stretch(), WithAlpha(Ink, CoinPillAlpha), Sprites::Pill, "", true));
    B::Add(coins, b.Image("CoinIcon", B::At(0, 0.5f, 50, 0, 84, 84), Sun, Sprites::Coin, "coinIcon"));
    // The text box keeps clear of the coin. Stretched over the 300 wide pill, a width of -120 and
    // a shift of 36 leave 96 free on the left and 24 on the right, while the icon, 84 wide and
    // centred at 50, ends at 92.
    B::Box coinText = B::Stretch();
    coinText.x = 36;
    coinText.w = -120;
    Json coinLabel = B::Label("CoinText", coinText, "0", ButtonSize + 8, Paper, 5, "cointext");
    // back() has to be the label's text component, so the outline is set before another component
    // is appended, and before the label is copied into `coins`.
    coinLabel["components"].back()["outlineColor"] = Hex(TextOutlineColor);
    coinLabel["components"].back()["outlineWidth"] = TextOutline;
    B::Add(coins, coinLabel);
    B::Add(top, coins);
    return top;
}

// Battle group: the course progress bar with the segment icons along it.
inline Json BattleProgress(const Builder& b) {
    Json battle = B::Object("BattleGroup", B::Row(1, -kTopRow - 150, 100), "battleGroup");
    Json program = B::Object("Program", B::At(0.5f, 0.5f, 0, 0, 760, 36), "Program");
    Json bar = B::Object("ProgressBar", B::Stretch(), "program_Slider");
    B::Component(bar, b.ImageComp(WithAlpha(Paper, 0.6f), Sprites::Pill, false, true));
    B::Add(bar, b.Image("Fill", B::Stretch(), Leaf, Sprites::Pill, "programFill", true));
    Json slider;
    slider["type"] = "Slider";
    slider["minValue"] = 0;
    slider["maxValue"] = 1;
    slider["interactable"] = false;
    slider["fillRect"] = Json{{"ref", "programFill"}};
    B::Component(bar, slider);
    B::Add(program, bar);
    B::Add(program, b.Image("Flag", B::At(1, 0.5f, 40, 16, 84, 84), Coral, Sprites::Flag));
    B::Add(battle, program);
    // The icon row has the same width and centre as the bar, so a distance along one is the same
    // place on the other. It is added later and so drawn over the bar.
    Json timu = B::Object("Timu", B::At(0.5f, 0.5f, 0, 0, 760, 80), "Timu");
    // The centres lie at 174.8, 349.6, 524.4 and 699.2. The last icon, 72 wide, ends at 735.2,
    // before the flag, whose left edge is at 758. The ids tu1 to tu4 must match the list in
    // BattleHud.
    for (int k = 1; k <= 4; ++k)
        B::Add(timu, SegmentIcon(b, k, 760 * 0.23f * static_cast<float>(k), "tu" + std::to_string(k)));
    B::Add(battle, timu);
    return battle;
}

// Home group: the hold-to-start ring and hint, near the bottom where the thumb is.
inline Json BattleHomeGroup(const Builder& b) {
    // The row spans 380 to 980 from the bottom, but its lowest drawn part, the TouchStart label,
    // begins at 475. A hint card centred at 300 with a height of 300 ends at 450, which leaves 25
    // between them.
    Json home = B::Object("HomeGroup", B::Row(0, 680, 600), "homeGroup"); // clear of the hint cards
    B::Add(home,
           b.Image("RingBack", B::At(0.5f, 0.5f, 0, 80, 240, 240), WithAlpha(Paper, 0.45f), Sprites::Ring));
    // The same box as RingBack, so that the pale ring shows wherever this one is not filled; the
    // two must be moved together.
    B::Add(home, b.Filled("Ring", B::At(0.5f, 0.5f, 0, 80, 240, 240), Sun, Sprites::Ring, 2, 2, 0, "circle"));
    B::Add(home,
           b.Image("HoldHint", B::At(0.5f, 0.5f, 12, 60, 130, 130), Paper, Sprites::Finger, "anzhutishi"));
    B::Add(home, B::ShadowLabel("TouchStart", B::Row(0.5f, -150, 110, SafeMargin), B::En("hud.hold"),
                                NumberSize, Paper, 4, "TouchStart", true));
    return home;
}

// The floating numbers over the level, made from an inactive number under their own parent.
inline Json BattleNumbers() {
    Json infos = B::Object("NumInfos", B::Stretch(), "numInfoParent");
    Json num =
        B::Label("NumInfo", B::At(0.5f, 0.5f, 0, 0, 300, 90), "+1", NumberSize, Leaf, 4, "numInfoPref");
    // Over the 3D scene, so ringed in ink to read on any colour.
    num["components"].back()["outlineColor"] = Hex(UITheme::TextOutlineColor);
    num["components"].back()["outlineWidth"] = UITheme::TextOutline * 0.75f;
    // Appended after the outline is set, because back() above must still mean the text component.
    // numText names the object's own id, as the label and NumInfo sit on the same object.
    B::Component(num, Json{{"type", "NumInfo"},
                           {"numText", Json{{"ref", "numInfoPref"}}},
                           {"addColor", Hex(Leaf)},
                           {"minusColor", Hex(Coral)}});
    B::Inactive(num);
    B::Add(infos, num);
    B::Component(infos, Json{{"type", "BattleUIWidgetInfoController"},
                             {"numInfoParent", Json{{"ref", "numInfoParent"}}},
                             {"numInfoPref", Json{{"ref", "numInfoPref"}}}});
    return infos;
}

// The first-play level's hints, gauge and pointing hand, added to the HUD's root.
inline void AddLessonHints(const Builder& b, Json& root) {
    // All four cards stand at the same place, 300 above the bottom, so two shown at once would
    // cover each other. The loop below hides them all.
    B::Add(root, Hint(b, "Introid1", 300, "hint.swing", "Introid1"));
    B::Add(root, Hint(b, "Introid2", 300, "hint.throw", "Introid2"));
    {
        // This card alone ends up as card, pulsing line, plain line, while the other three keep
        // the plain line second, so code that picks a line by its index must treat this one apart.
        // The two lines do not overlap, so the swap leaves the look unchanged.
        Json h3 = Hint(b, "Introid3", 300, "hint.again", "Introid3");
        // Its pulsing line is the second child.
        std::swap(h3["children"][1], h3["children"][2]);
        B::Add(root, h3);
    }
    B::Add(root, Hint(b, "Introid4", 300, "hint.land", "Introid4"));
    // The cards are looked up by id among the root's children because the root holds its own
    // copies of them. Only direct children are searched, so the cards have to be added to the root
    // itself.
    for (const char* id : {"Introid1", "Introid2", "Introid3", "Introid4"})
        for (auto& c : root["children"])
            if (c.value("id", "") == id)
                B::Inactive(c);
    Json gauge = b.Filled("Gauge", B::Row(0, 520, 40, 240), Sun, Sprites::Pill, 0, 0, 0, "_image");
    B::Add(root, gauge);
    B::Add(root, b.Image("Hand", B::At(0.5f, 0, 30, 700, 170, 170), Paper, Sprites::Finger, "_headobj"));
}

// Capture mode's overlays, all hidden, added to the HUD's root.
inline void AddCaptureOverlays(const Builder& b, Json& root) {
    // The mask covers the whole screen and is added after the HUD's other parts, so it dims them
    // when shown. The list button and the fingers follow it and stay undimmed.
    Json mask = b.Image("MaskandText", B::Stretch(), WithAlpha(Ink, 0.25f), nullptr, "MaskandText");
    B::Inactive(mask);
    B::Add(root, mask);
    Json list = b.IconButton("LevelSelectBtn", B::At(1, 0, -SafeMargin - 60, SafeMargin + 60, 120, 120),
                             SkyBottom, Sprites::List, "hud", "OnClickLevelList", "levelSelectBtn");
    B::Inactive(list);
    B::Add(root, list);
    for (const char* f : {"finger", "finger1"}) {
        Json o = b.Image(f, B::At(0.5f, 0.5f, 0, 0, 160, 160), Paper, Sprites::Finger, f);
        B::Inactive(o);
        B::Add(root, o);
    }
}

// The HUD component and its references into the objects above.
inline Json BattleHud() {
    Json hud;
    hud["type"] = "HoppingBattleMainUI";
    // The callbacks built above target this id, which belongs to the component and not to an
    // object, so it must stay the same as in those calls.
    hud["id"] = "hud";
    auto ref = [](const char* id) { return Json{{"ref", id}}; };
    hud["levelText"] = ref("levelText");
    hud["battleObjs"] = Json::array({ref("battleGroup")});
    hud["homeObjs"] = Json::array({ref("homeGroup")});
    hud["debugObj"] = ref("debugObj");
    hud["UIs"] = Json::array({ref("topBar"), ref("battleGroup"), ref("homeGroup")});
    hud["touchPad"] = ref("surface");
    for (const char* t : {"tu1", "tu2", "tu3", "tu4"})
        hud[t] = ref(t);
    hud["_slider"] = ref("_slider");
    hud["program_Slider"] = ref("program_Slider");
    hud["circle"] = ref("circle");
    // For these the field name and the object id are the same word, so one string serves for both.
    // Giving an object above a new id means either changing its entry here, which also renames the
    // field, or setting that field on its own.
    for (const char* t : {"Introid1",
                          "Introid2",
                          "Introid3",
                          "Introid4",
                          "Timu",
                          "Program",
                          "cointext",
                          "speedButtonjia",
                          "speedButtonjian",
                          "speedText",
                          "forcespeedButtonjia",
                          "forcespeedButtonjian",
                          "forcespeedText",
                          "_toggle",
                          "_OnChangetoggle",
                          "_image",
                          "_headobj",
                          "TouchStart",
                          "anzhutishi",
                          "levelSelectBtn",
                          "MaskandText",
                          "finger",
                          "finger1",
                          "coinIcon"})
        hud[t] = ref(t);
    return hud;
}
} // namespace detail

// The order of the calls is the layering: the touch surface lowest, then the standing groups, the
// lesson hints, the debug panel, the floating numbers and the capture overlays on top. The HUD
// component finds them all by id.
inline Json BattleMainUIPrefab(const Builder& b) {
    using namespace detail;
    Json root = B::Object("BattleMainUI", B::Stretch(), "root");
    B::Add(root, BattleTouchSurface(b));
    B::Add(root, BattleTopBar(b));
    B::Add(root, BattleProgress(b));
    B::Add(root, BattleHomeGroup(b));
    AddLessonHints(b, root);
    B::Add(root, DebugPanel(b));
    B::Add(root, BattleNumbers());
    AddCaptureOverlays(b, root);
    B::Component(root, BattleHud());
    return root;
}

// An own canvas for panels that do not set one up in code, drawn over the HUD.
inline void OwnCanvas(Json& root, int sortingOrder) {
    using namespace detail;
    // The order ranks the canvases among themselves: the result screen passes 20 and the level
    // list 10, so the result lies over the list.
    B::Component(root, Json{{"type", "Canvas"}, {"renderMode", 0}, {"sortingOrder", sortingOrder}});
    B::Component(root, Json{{"type", "CanvasScaler"},
                            {"uiScaleMode", 1},
                            {"referenceResolution", {ReferenceWidth, ReferenceHeight}},
                            {"screenMatchMode", 0},
                            {"matchWidthOrHeight", 0}});
    // The match follows the window's shape, as the HUD's does, so panels and HUD share one scale.
    B::Component(root, Json{{"type", "DeviceScalerMatch"}});
    B::Component(root, Json{{"type", "GraphicRaycaster"}});
}

// The win and lose groups fill the same card and are both active as built, so one of them has to
// be hidden before the screen is shown. ResultSceneUI gets them as winGo and loseGo, and the
// buttons call methods on "root", where that component sits.
inline Json ResultSceneUIPrefab(const Builder& b) {
    using namespace detail;
    Json root = B::Object("ResultSceneUI", B::Stretch(), "root");
    OwnCanvas(root, 20);
    Json back = b.Image("Backdrop", B::Stretch(), Backdrop, nullptr);
    // In an object made by Image, component 0 is the placement and component 1 the image, so this
    // index holds only while nothing is put between them.
    back["components"][1]["raycastTarget"] = true; // nothing under the result screen takes presses
    B::Add(root, back);
    Json card = b.Panel("Card", B::At(0.5f, 0.5f, 0, 40, 900, 1180), "card");

    Json win = B::Object("WinGroup", B::Stretch(), "winGo");
    Json fx =
        b.Image("WinFX", B::At(0.5f, 1, 0, -420, 620, 620), WithAlpha(Sun, 0.35f), Sprites::Circle, "winFX");
    B::Inactive(fx);
    B::Add(win, fx);
    B::Add(win, B::Keyed(B::Label("Title", B::Row(1, -130, 130, PanelPadding), "", HeadingSize, LeafInk),
                         "result.win"));
    B::Add(win, B::Keyed(B::Label("Subtitle", B::Row(1, -235, 60, PanelPadding), "", BodySize,
                                  WithAlpha(Ink, SubtitleAlpha)),
                         "result.win.line"));
    // Three cells of 200 and two gaps of 30 make exactly the row's 660, so width, cell size and
    // spacing have to change together.
    Json stars = B::Object("Stars", B::At(0.5f, 1, 0, -420, 660, 220), "starParent");
    B::Component(stars,
                 Json{{"type", "ChildGrid"}, {"columns", 3}, {"cellSize", {200, 200}}, {"spacing", {30, 0}}});
    // One hidden star serves as the pattern, handed over as starPref. The slot lies under the
    // icon, so an empty slot remains wherever the icon is hidden.
    Json star = B::Object("Star", B::At(0.5f, 0.5f, 0, 0, 200, 200), "starPref");
    B::Add(star, b.Image("Slot", B::Stretch(), WithAlpha(Ink, 0.18f), Sprites::StarSlot));
    B::Add(star, b.Image("Icon", B::Stretch(), Sun, Sprites::Star, "starIcon"));
    B::Component(star, Json{{"type", "Star"}, {"starIcon", Json{{"ref", "starIcon"}}}});
    B::Inactive(star);
    B::Add(stars, star);
    B::Add(win, stars);
    // The key is given twice: En supplies a text for the button and Keyed attaches the key. Both
    // must name the same line, here and on the other buttons.
    B::Add(win, B::Keyed(b.Button("NextBtn", B::At(0.5f, 0, 0, 330, 600, PrimaryButtonHeight), Leaf,
                                  B::En("result.next"), "root", "OnClicNext", Sprites::Next, "nextBtn"),
                         "result.next"));
    B::Add(win,
           B::Keyed(b.Button("AgainBtn", B::At(0.5f, 0, 0, 150, 300, SecondaryButtonHeight), Coral,
                             B::En("result.retry"), "root", "OnClickAnotherGame", Sprites::Retry, "againBtn"),
                    "result.retry"));
    Json multi = b.Button("AdMultiBtn", B::At(1, 0, -190, 150, 280, SecondaryButtonHeight), Sun, "x10",
                          "root", "OnClickAdMulti", Sprites::Advert, "adMultiBtn");
    B::Component(multi, Json{{"type", "AdvertButton"}});
    B::Add(win, multi);
    Json coins = B::Object("Coins", B::At(0.5f, 0, 0, 520, 420, 100), "coins");
    B::Add(coins, b.Image("CoinIcon", B::At(0, 0.5f, 60, 0, 90, 90), Sun, Sprites::Coin, "coinIcon"));
    B::Box t = B::Stretch();
    t.x = 60;
    t.w = -120;
    B::Add(coins, B::Label("Plus", B::At(0, 0.5f, 150, 0, 60, 100), "+", NumberSize, Ink, 5));
    B::Add(coins, B::Label("AddScore", t, "0", NumberSize, Ink, 3, "addScoreText"));
    // Replaces the box's x of 60 with 130. At a width of 300 in the 420 wide row the number then
    // starts at 190, 10 after the plus sign, which ends at 180. The edit goes through
    // children.back() because the tree holds its own copy, so AddScore must still be the last
    // child at this point.
    coins["children"].back()["components"][0]["anchoredPosition"] = {130, 0};
    // The coins earned count up from 0.
    B::Component(coins["children"].back(), Json{{"type", "NumShow"}});
    // Coins are earned on a win only, so the row belongs to the win group.
    B::Add(win, coins);
    B::Add(card, win);

    Json lose = B::Object("LoseGroup", B::Stretch(), "loseGo");
    B::Add(lose, B::Label("Level", B::Row(1, -130, 110, PanelPadding), "", NumberSize, Ink, 4, "levelText"));
    B::Add(lose, B::Keyed(B::Label("Title", B::Row(1, -250, 130, PanelPadding), "", HeadingSize, CoralInk),
                          "result.lose"));
    B::Add(lose, B::Keyed(B::Label("Subtitle", B::Row(1, -355, 60, PanelPadding), "", BodySize,
                                   WithAlpha(Ink, SubtitleAlpha)),
                          "result.lose.line"));
    B::Add(lose, b.Image("Icon", B::At(0.5f, 1, 0, -580, 260, 260), WithAlpha(Coral, 0.9f), Sprites::Retry));
    B::Add(lose,
           B::Keyed(b.Button("RetryBtn", B::At(0.5f, 0, 0, 330, 600, PrimaryButtonHeight), Coral,
                             B::En("result.retry"), "root", "OnClickAnotherGame", Sprites::Retry, "retryBtn"),
                    "result.retry"));
    Json skip = B::Keyed(b.Button("SkipBtn", B::At(0.5f, 0, 0, 150, 420, SecondaryButtonHeight), Sun,
                                  B::En("result.skip"), "root", "OnClickSkip", Sprites::Advert, "skipBtn"),
                         "result.skip");
    B::Component(skip, Json{{"type", "AdvertButton"}});
    B::Add(lose, skip);
    B::Add(card, lose);

    B::Add(root, card);

    Json ui;
    ui["type"] = "ResultSceneUI";
    auto ref = [](const char* id) { return Json{{"ref", id}}; };
    for (const char* f : {"addScoreText", "levelText", "winGo", "loseGo", "againBtn", "adMultiBtn", "nextBtn",
                          "starParent", "winFX", "starPref", "coinIcon"})
        ui[f] = ref(f);
    B::Component(root, ui);
    return root;
}

inline Json MapListPanelPrefab(const Builder& b) {
    using namespace detail;
    Json root = B::Object("MapListPanel", B::Stretch(), "root");
    OwnCanvas(root, 10);
    // With the gradient sprite present the image is tinted Paper; without it the plain SkyBottom
    // colour fills the screen, so the panel has a background either way.
    Json sky =
        b.Image("Sky", B::Stretch(), b.Has(Sprites::SkyGradient) ? Paper : SkyBottom, Sprites::SkyGradient);
    sky["components"][1]["raycastTarget"] = true;
    B::Add(root, sky);

    // The grid scrolls inside the area between the title bar and the bottom margin.
    B::Box area = B::Stretch();
    // Shift and size work together: the top edge moves by y + h / 2 = -300 and the bottom edge by
    // y - h / 2 = SafeMargin. The 300 is the title bar's height, so a change to the bar must be
    // made here too.
    area.y = -(300 - SafeMargin) * 0.5f;
    area.h = -(300 + SafeMargin);
    Json view = B::Object("Viewport", area, "viewport");
    B::Component(view, b.ImageComp(WithAlpha(Paper, 0), nullptr, true));
    // Four tiles of 220 and three gaps of 24 make 952, which leaves 64 on each side of the 1080
    // canvas and must agree with the grid's numbers below. Anchor and pivot are at the top, so the
    // content hangs 24 below the viewport's edge and grows downwards from its starting height of
    // 100.
    Json items =
        B::Object("Items", B::Box{0.5f, 1, 0.5f, 1, 0.5f, 1, 0, -24, 4 * 220 + 3 * 24, 100}, "itemParent");
    B::Component(
        items, Json{{"type", "ChildGrid"}, {"columns", 4}, {"cellSize", {220, 250}}, {"spacing", {24, 28}}});

    Json item = B::Object("MapListItem", B::At(0.5f, 0.5f, 0, 0, 220, 250), "itemPref");
    B::Component(item, b.ImageComp(WithAlpha(Paper, 0), nullptr, true));
    B::Component(item, Json{{"type", "Button"},
                            {"onClick", Json::array({Json{{"target", Json{{"ref", "itemPref"}}},
                                                          {"component", "MapListItem"},
                                                          {"method", "OnClick"}}})}});
    // The current level's tile sits in a leaf frame.
    Json mark = b.Image("Current", B::Stretch(-CurrentFrame), Leaf, Sprites::Panel, "currentGo", true);
    // The negative margin lets the frame stand out by 12 on every side, 244 wide round a tile of
    // 220. It is added before the two faces, so they cover all of it but the rim.
    B::Inactive(mark);
    B::Add(item, mark);
    Json on = b.Panel("Unlocked", B::Stretch(), "activeGo");
    B::Add(on, B::Label("Number", B::Row(1, -95, 110), "1", NumberSize, Ink, 4, "lvText"));
    Json starRow = B::Object("Stars", B::Row(0, 58, 60));
    for (int i = 0; i < 3; ++i) {
        // Gives -64, 0 and 64, which leaves 8 between stars of 56. Each star starts hidden on top
        // of a slot, so the slot shows until the star is switched on.
        const float x = (static_cast<float>(i) - 1) * 64;
        B::Add(starRow, b.Image("Slot" + std::to_string(i), B::At(0.5f, 0.5f, x, 0, 56, 56),
                                WithAlpha(Ink, 0.18f), Sprites::StarSlot));
        Json st = b.Image("Star" + std::to_string(i), B::At(0.5f, 0.5f, x, 0, 56, 56), Sun, Sprites::Star,
                          "star" + std::to_string(i));
        B::Inactive(st);
        B::Add(starRow, st);
    }
    B::Add(on, starRow);
    B::Add(item, on);
    Json off = B::Object("Locked", B::Stretch(), "disactiveGo");
    B::Add(off, b.Image("Face", B::Stretch(), Mute, Sprites::Panel, "", true));
    B::Add(off, b.Image("Lock", B::At(0.5f, 0.5f, 0, 10, 110, 110), Paper, Sprites::Lock));
    B::Inactive(off);
    B::Add(item, off);
    // Added to the tile itself and after both faces, so the name is drawn whether the tile is
    // locked or not.
    B::Add(item, B::Label("Name", B::Row(0, 20, 40), "", BodySize, Ink, 4, "nameText"));
    Json itemComp{
        {"type", "MapListItem"},
        {"lvText", Json{{"ref", "lvText"}}},
        {"nameText", Json{{"ref", "nameText"}}},
        {"activeGo", Json{{"ref", "activeGo"}}},
        {"disactiveGo", Json{{"ref", "disactiveGo"}}},
        {"stars", Json::array({Json{{"ref", "star0"}}, Json{{"ref", "star1"}}, Json{{"ref", "star2"}}})},
        {"currentGo", Json{{"ref", "currentGo"}}}};
    B::Component(item, itemComp);
    B::Inactive(item);
    B::Add(items, item);
    B::Add(view, items);
    Json scroll{{"type", "DragScroll"}, {"content", Json{{"ref", "itemParent"}}}};
    B::Component(view, scroll);
    B::Add(root, view);

    Json bar = B::Object("TitleBar", B::Row(1, -150, 300), "titleBar");
    B::Add(bar, b.Image("Back", B::Stretch(), SkyTop, nullptr));
    B::Add(bar,
           B::Keyed(B::ShadowLabel("Title", B::Row(0.5f, 0, 130, 200), "", HeadingSize, Paper, 4, "", true),
                    "list.title"));
    B::Add(bar, b.IconButton(
                    "BackBtn",
                    B::At(1, 0.5f, -SafeMargin - IconButtonSize * 0.5f, 0, IconButtonSize, IconButtonSize),
                    Coral, Sprites::Close, "root", "GoBack"));
    // Added after the viewport, so the bar is drawn over the tiles.
    B::Add(root, bar);

    Json panel{{"type", "MapListPanel"},
               {"itemParent", Json{{"ref", "itemParent"}}},
               {"MapListItemPref", Json{{"ref", "itemPref"}}}};
    B::Component(root, panel);
    return root;
}

inline Json SettingUIPrefab(const Builder& b) {
    using namespace detail;
    Json root = B::Object("SettingUI", B::Stretch(), "root");
    Json card = b.Panel("Card", B::At(0.5f, 0.5f, 0, 0, 880, 1040), "card");
    B::Add(card, B::Keyed(B::Label("Title", B::Row(1, -120, 130, PanelPadding), "", HeadingSize, Ink),
                          "settings.title"));
    B::Add(card,
           b.IconButton("CloseBtn", B::At(1, 1, -90, -90, 110, 110), Mute, Sprites::Close, "root", "GoBack"));
    // One entry supplies a row's label key, icon, callback and switch id. The id is named again in
    // the SettingUI component below, so a new row needs a reference there as well.
    struct RowDef {
        const char* name;
        const char* label;
        const char* icon;
        const char* method;
        const char* id;
    } rows[] = {
        {"Music", "settings.music", Sprites::Music, "OnMusicToggle", "musicToggle"},
        {"Sound", "settings.sound", Sprites::Sound, "OnSoundToggle", "soundToggle"},
        {"Vibration", "settings.vibration", Sprites::Vibration, "OnVibrationToggle", "vibrationToggle"}};
    // The rows are centred at -360, -530 and -700; being 150 high with a step of 170, they have 20
    // between them. The last one ends 775 below the top of the 1040 high card, so a fourth row
    // would run into the confirm button.
    float y = -360;
    for (const RowDef& r : rows) {
        Json row = B::Object(std::string(r.name) + "Row", B::Row(1, y, 150, PanelPadding));
        Json icon = b.Image("IconBack", B::At(0, 0.5f, 60, 0, 110, 110), SkyBottom, Sprites::Circle);
        B::Add(icon, b.Image("Icon", B::At(0.5f, 0.5f, 0, 0, 70, 70), Paper, r.icon));
        B::Add(row, icon);
        B::Add(row,
               B::Keyed(B::Label("Label", B::At(0, 0.5f, 150 + 200, 0, 400, 110), "", ButtonSize, Ink, 3),
                        r.label));
        B::Add(row, Toggle(b, r.name + std::string("Toggle"), B::At(1, 0.5f, -100, 0, 190, 96), "root",
                           r.method, r.id));
        B::Add(card, row);
        y -= 170;
    }
    B::Add(card, B::Keyed(b.Button("ConfirmBtn", B::At(0.5f, 0, 0, 130, 520, PrimaryButtonHeight), Leaf,
                                   B::En("settings.ok"), "root", "OnClickConfirm", Sprites::Check),
                          "settings.ok"));
    B::Add(root, card);
    Json ui{{"type", "SettingUI"},
            {"showBlack", true},
            {"blackAlpha", Backdrop.a},
            {"musicToggle", Json{{"ref", "musicToggle"}}},
            {"soundToggle", Json{{"ref", "soundToggle"}}},
            {"vibrationToggle", Json{{"ref", "vibrationToggle"}}}};
    B::Component(root, ui);
    return root;
}

// One Builder, made for the given resources folder, serves all four prefabs. A new screen needs
// its own prefab function and an entry in this list.
inline std::vector<File> BuildUiPrefabs(const std::filesystem::path& resources) {
    Builder b(resources);
    return {{"B_UI/Prefabs/Battle/BattleMainUI.prefab", Builder::Text(BattleMainUIPrefab(b))},
            {"B_UI/Prefabs/Result/ResultSceneUI.prefab", Builder::Text(ResultSceneUIPrefab(b))},
            {"B_UI/Prefabs/Battle/MapListPanel.prefab", Builder::Text(MapListPanelPrefab(b))},
            {"B_UI/Prefabs/Common/SettingUI.prefab", Builder::Text(SettingUIPrefab(b))}};
}

} // namespace uiprefabs
