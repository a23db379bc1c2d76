#pragma once
// The screen templates of the app shell (switch covers, launch panel, fake loading screen, notice panel),
// built from the UI theme so that every colour, size and sprite comes from one place. ShellPrefabBuilder
// writes them under the resource folder; a test checks that the committed files match.
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "GameCommon/Common/View/UI/UITheme.h"
#include "GameCommon/Common/View/UI/Words.h"
#include "engine/reflect/Field.h"

namespace shellprefabs {

using engine::Json;

struct File {
    std::string path; // under the resource folder
    std::string text;
};

inline std::string Hex(engine::Color c, float alpha) {
    auto b = [](float v) { return static_cast<int>(v * 255.f + 0.5f); };
    char buf[16];
    if (b(alpha) == 255)
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", b(c.r), b(c.g), b(c.b));
    else
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", b(c.r), b(c.g), b(c.b), b(alpha));
    return buf;
}
inline std::string Hex(engine::Color c) {
    return Hex(c, c.a);
}

// A number as a template writes it: whole numbers without a decimal point, others to four places.
inline Json Num(double v) {
    const double r = std::round(v * 10000.0) / 10000.0;
    if (r == std::floor(r))
        return static_cast<int64_t>(r);
    return r;
}
inline Json V(float x, float y) {
    return Json::array({Num(x), Num(y)});
}
inline Json Rect(Json amin, Json amax, Json pos, Json size) {
    return {{"type", "RectTransform"}, {"anchorMin", amin},       {"anchorMax", amax},
            {"pivot", V(0.5f, 0.5f)},  {"anchoredPosition", pos}, {"sizeDelta", size}};
}
inline Json Centred(float x, float y, float w, float h) {
    return Rect(V(0.5f, 0.5f), V(0.5f, 0.5f), V(x, y), V(w, h));
}
inline Json Full() {
    return Rect(V(0, 0), V(1, 1), V(0, 0), V(0, 0));
}
// A strip along the bottom edge, `fromBottom` up to its centre.
inline Json Bottom(float fromBottom, float height, float inset) {
    return Rect(V(0, 0), V(1, 0), V(0, fromBottom), V(-inset, height));
}
inline Json Img(const std::string& color, const char* sprite = nullptr, bool sliced = false,
                bool raycast = false) {
    Json c = {{"type", "Image"}, {"color", color}, {"raycastTarget", raycast}};
    if (sprite)
        c["sprite"] = sprite;
    if (sliced)
        c["imageType"] = 1;
    return c;
}
// A label in one of the theme's fonts: FontBold for numbers, titles and button labels, FontBody for body
// text (Chinese comes from the fonts' CJK fallback).
inline Json Txt(const std::string& text, int size, const std::string& color, const char* font) {
    return {{"type", "Text"}, {"text", text},   {"font", font},          {"fontSize", size},
            {"color", color}, {"alignment", 4}, {"raycastTarget", false}};
}
// The words of `key` as templates are written (English); with Said(key) beside the label, the player's
// language replaces them when the label is created.
inline std::string En(const std::string& key) {
    return Words::Get(key, Language::English);
}
inline Json Said(const std::string& key) {
    return {{"type", "LocalText"}, {"key", key}};
}
// White text on an open backdrop (the sky, the 3D scene): ringed in ink.
inline Json Outlined(Json txt) {
    txt["outlineColor"] = Hex(UITheme::TextOutlineColor);
    txt["outlineWidth"] = Num(UITheme::TextOutline);
    return txt;
}
// White text on a coloured button: a soft ink shadow below and to the right.
inline Json Shadowed(Json txt) {
    txt["shadowColor"] = Hex(UITheme::TextShadowColor);
    txt["shadowOffset"] = V(UITheme::TextOutline, -UITheme::TextOutline);
    return txt;
}
inline Json Obj(const std::string& name, Json comps, Json children = Json::array(),
                const std::string& id = "") {
    Json o;
    o["name"] = name;
    if (!id.empty())
        o["id"] = id;
    o["layer"] = "UI";
    o["components"] = std::move(comps);
    if (!children.empty())
        o["children"] = std::move(children);
    return o;
}
inline Json Ref(const std::string& id) {
    return {{"ref", id}};
}
// An overlay canvas on the reference layout, matched to the screen as the panels are.
inline Json CanvasParts(Json comps, int order) {
    comps.push_back({{"type", "Canvas"}, {"renderMode", 0}, {"sortingOrder", order}});
    comps.push_back({{"type", "CanvasScaler"},
                     {"uiScaleMode", 1},
                     {"referenceResolution", V(UITheme::ReferenceWidth, UITheme::ReferenceHeight)},
                     {"screenMatchMode", 0},
                     {"matchWidthOrHeight", 0.5}});
    comps.push_back({{"type", "GraphicRaycaster"}});
    comps.push_back({{"type", "DeviceScalerMatch"}});
    return comps;
}

// Readable JSON: two-space indent, numeric arrays on one line.
inline std::string Text(const Json& j) {
    std::string t = j.dump(2, ' ', false);
    static const std::regex numbers(R"(\[\s*((?:-?[0-9.e+-]+,\s*)*-?[0-9.e+-]+)\s*\])");
    std::string out;
    std::sregex_iterator it(t.begin(), t.end(), numbers), end;
    size_t last = 0;
    for (; it != end; ++it) {
        out.append(t, last, static_cast<size_t>(it->position()) - last);
        std::string inner = (*it)[1].str();
        std::string joined;
        size_t p = 0;
        while (p < inner.size()) {
            size_t comma = inner.find(',', p);
            std::string part = inner.substr(p, comma == std::string::npos ? std::string::npos : comma - p);
            part.erase(0, part.find_first_not_of(" \n"));
            part.erase(part.find_last_not_of(" \n") + 1);
            joined += (joined.empty() ? "" : ", ") + part;
            if (comma == std::string::npos)
                break;
            p = comma + 1;
        }
        out += "[" + joined + "]";
        last = static_cast<size_t>(it->position() + it->length());
    }
    out.append(t, last, std::string::npos);
    return out + "\n";
}

// The loading bar: a white track, a leaf fill that the slider stretches, and the percentage below.
inline Json LoadingBar(float alpha) {
    using namespace UITheme;
    const float barH = 48;
    Json track = Obj("Track", {Rect(V(0, 1), V(1, 1), V(0, -barH / 2), V(0, barH)),
                               Img(Hex(Paper, alpha), Sprites::Bar, true)});
    Json fill =
        Obj("FillArea", {Rect(V(0, 1), V(1, 1), V(0, -barH / 2), V(0, barH))},
            {Obj("Fill",
                 {Rect(V(0, 0), V(0.07f, 1), V(0, 0), V(0, 0)), Img(Hex(Leaf, alpha), Sprites::Bar, true)},
                 Json::array(), "fill")});
    Json pct = Obj("Percent", {Bottom(40, 80, 0), Txt("7.0%", ButtonSize, Hex(Ink, alpha), FontBold)},
                   Json::array(), "percent");
    return Obj(
        "Slider",
        {Centred(0, -420, 760, 150),
         {{"type", "Slider"}, {"interactable", false}, {"value", 0.07}, {"fillRect", Ref("fill")}},
         {{"type", "SliderAnim"}, {"loadingSlider", Ref("slider")}, {"loadingProgressText", Ref("percent")}}},
        {track, fill, pct}, "slider");
}

inline Json Logo(float alpha, float y) {
    return Obj("Logo", {Centred(0, y, 820, 250), Img(Hex(UITheme::Paper, alpha), UITheme::Sprites::Logo)});
}
inline Json Sky(float alpha, bool raycast) {
    return Obj("Sky",
               {Full(), Img(Hex(UITheme::Paper, alpha), UITheme::Sprites::SkyGradient, false, raycast)});
}

// The flat shadow of the splash ball on the ground, its centre `y` on the reference canvas.
inline Json BallShadow(float y, float width, const std::string& id) {
    return Obj("BallShadow",
               {Centred(0, y, width, width * 0.22f), Img(Hex(UITheme::Shade), UITheme::Sprites::Circle)},
               Json::array(), id);
}

// A pill button whose label says the words of `key`: ink on the light fills (mute, sun), where white would
// not read; white with the ink shadow and ring on the strong ones.
inline Json Button(const std::string& name, const std::string& key, engine::Color color, const char* method,
                   const std::string& labelId, float width, float x) {
    using namespace UITheme;
    const bool light = color == Mute || color == Sun;
    Json label = light ? Txt(En(key), ButtonSize, Hex(Ink), FontBold)
                       : Outlined(Shadowed(Txt(En(key), ButtonSize, Hex(Paper), FontBold)));
    return Obj(
        name,
        {Centred(x, 0, width, PrimaryButtonHeight),
         Img(Hex(color), Sprites::Pill, true, true),
         {{"type", "Button"},
          {"onClick",
           Json::array({{{"target", Ref("root")}, {"component", "NoticePanel"}, {"method", method}}})}},
         {{"type", "ButtonSFX"}}},
        {Obj("Label", {Full(), label, Said(key)}, Json::array(), labelId)});
}

inline std::vector<File> Build() {
    using namespace UITheme;
    std::vector<File> files;
    const engine::Color black{0, 0, 0, 1};

    // Black cover of the root stack: an opaque black overlay, transparent between switches.
    Json coverBlack = CanvasParts(Json::array({Full()}), 100);
    coverBlack.push_back(
        {{"type", "SceneLoadingAnim"}, {"fadeInTime", 0.2}, {"inLoadingTime", 0.2}, {"fadeOutTime", 0.4}});
    files.push_back(
        {"UI/Prefabs/Common/BlackSceneLoadingAnimPath.prefab",
         Text(Obj("BlackSceneLoadingAnim", coverBlack, {Obj("Black", {Full(), Img(Hex(black, 0))})}))});

    // Normal loading cover: the sky with the game's name and a loading bar, while a level is built.
    Json coverNormal = CanvasParts(Json::array({Full()}), 100);
    coverNormal.push_back({{"type", "SceneLoadingAnim"},
                           {"parent", Ref("parent")},
                           {"sliderAnim", Ref("slider")},
                           {"fadeInTime", 0.2},
                           {"inLoadingTime", 0.2},
                           {"fadeOutTime", 0.4}});
    files.push_back(
        {"UI/Prefabs/Common/NormalSceneLoadingAnim.prefab",
         Text(Obj("NormalSceneLoadingAnim", coverNormal,
                  {Sky(0, false), Logo(0, 260), Obj("Loading", {Full()}, {LoadingBar(0)}, "parent")}))});

    // Light cover of the battle display's own stack: invisible, it only swallows taps during a switch.
    Json coverLight = CanvasParts(Json::array({Full()}), 100);
    coverLight.push_back({{"type", "MainSceneUIChangeAnim"}, {"fadeOutTime", 0.4}});
    files.push_back(
        {"UI/Prefabs/Common/MainSceneUIChangeAnim.prefab",
         Text(Obj("MainSceneUIChangeAnim", coverLight, {Obj("Blocker", {Full(), Img(Hex(Ink, 0))})}))});

    // Fake loading screen between the splash and the first level.
    files.push_back(
        {"UI/Prefabs/Common/FakeSceneLoadingAnim.prefab",
         Text(Obj("FakeSceneLoadingAnim", CanvasParts(Json::array({Full()}), 50),
                  {Sky(1, true), Logo(1, 260), BallShadow(-250, 130, "shadow"),
                   Obj("Ball", {Centred(0, -170, 160, 160),
                                Img(Hex(Paper), Sprites::SplashBall),
                                {{"type", "BouncingBall"}, {"height", 110}, {"shadow", Ref("shadow")}}}),
                   LoadingBar(1),
                   Obj("Hint",
                       {Bottom(160, 60, 2 * SafeMargin),
                        Outlined(Txt(En("loading"), BodySize, Hex(Paper), FontBody)), Said("loading")})}))});

    // Launch panel: the sky, the splash image (the game's name) fading in and out, and the ball.
    Json launch = CanvasParts(Json::array({Full()}), 10);
    launch.push_back({{"type", "LaunchPanel"},
                      {"splashImg", Ref("splash")},
                      {"launchImages", Json::array({{{"sprite", Sprites::Logo}, {"showTime", 1.2}}})}});
    files.push_back(
        {"UI/Prefabs/Launch/LaunchPanel.prefab",
         Text(Obj("LaunchPanel", launch,
                  {Sky(1, true),
                   Obj("Splash", {Centred(0, 200, 820, 250), Img(Hex(Paper, 0), Sprites::Logo)},
                       Json::array(), "splash"),
                   BallShadow(-400, 160, "shadow"),
                   Obj("Ball", {Centred(0, -300, 200, 200),
                                Img(Hex(Paper), Sprites::SplashBall),
                                {{"type", "BouncingBall"}, {"height", 180}, {"shadow", Ref("shadow")}}}),
                   Obj("Footer", {Bottom(120, 60, 2 * SafeMargin),
                                  Outlined(Txt(En("launch.footer"), BodySize, Hex(Paper), FontBody)),
                                  Said("launch.footer")})}))});

    // Notice panel: a white card with a title, a message, an optional icon and one or two buttons.
    const float cardW = ReferenceWidth - 4 * SafeMargin, cardH = 700;
    const float rowY = PanelPadding + PrimaryButtonHeight / 2 + 12;
    Json notice = {Full(),
                   {{"type", "NoticePanel"},
                    {"showBlack", true},
                    {"blackAlpha", Num(Backdrop.a)},
                    {"UseDefaultFadeInAnim", false},
                    {"m_layer", 150},
                    {"fadeInTime", Num(FadeTime)},
                    {"fadeOutTime", Num(FadeTime)},
                    {"titleText", Ref("title")},
                    {"contentText", Ref("content")},
                    {"btnLeftText", Ref("leftLabel")},
                    {"btnRightText", Ref("rightLabel")},
                    {"icon", Ref("icon")},
                    {"doubleBtnGo", Ref("double")},
                    {"singleBtnGo", Ref("single")},
                    {"m_WidgetsParent", Ref("widgets")}}};
    const float btnW = (cardW - 3 * PanelPadding) / 2;
    Json content =
        Obj("Content", {Centred(0, 0, cardW, cardH)},
            {Obj("Shadow", {Rect(V(0, 0), V(1, 1), V(0, -ShadowOffset), V(0, 0)),
                            Img(Hex(Shade), Sprites::Panel, true)}),
             Obj("Face", {Full(), Img(Hex(Paper), Sprites::Panel, true, true)}),
             Obj("Title",
                 {Rect(V(0, 1), V(1, 1), V(0, -100), V(-2 * PanelPadding, 110)),
                  Txt(En("notice.title"), NumberSize, Hex(Ink), FontBold), Said("notice.title")},
                 Json::array(), "title"),
             Obj("Message",
                 {Rect(V(0, 0), V(1, 1), V(0, 40), V(-2 * PanelPadding, -380)),
                  Txt("", BodySize, Hex(Ink), FontBody)},
                 Json::array(), "content"),
             Obj("IconFrame", {Rect(V(0.5f, 1), V(0.5f, 1), V(0, 0), V(160, 160))},
                 {Obj("Icon", {Full(), Img(Hex(Paper))}, Json::array(), "icon")}),
             Obj("DoubleBtn", {Bottom(rowY, PrimaryButtonHeight, 2 * PanelPadding)},
                 {Button("Cancel", "notice.cancel", Mute, "OnClickCancel", "leftLabel", btnW,
                         -(btnW + PanelPadding) / 2),
                  Button("Confirm", "notice.ok", Leaf, "OnClickConfirm", "rightLabel", btnW,
                         (btnW + PanelPadding) / 2)},
                 "double"),
             Obj("SingleBtn", {Bottom(rowY, PrimaryButtonHeight, 2 * PanelPadding)},
                 {Button("Confirm", "notice.ok", Leaf, "OnClickConfirm", "singleLabel", 420, 0)}, "single")},
            "widgets");
    files.push_back(
        {"UI/Prefabs/Common/UI/NoticePanel.prefab", Text(Obj("NoticePanel", notice, {content}, "root"))});
    return files;
}

} // namespace shellprefabs
