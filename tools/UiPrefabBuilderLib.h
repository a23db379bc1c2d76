#pragma once
// Builds the panel templates of the battle screens: the HUD, the result screen, the level list and the
// settings screen. Colours, type sizes and shapes come from the UI theme; a sprite is used only when its file
// is in the resource folder (until then the shape is drawn in its plain colour), so the output depends on
// nothing but the theme and the sprites present. The UiPrefabBuilder tool writes the files under
// assets/Resources and a test checks that the committed ones are current.
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "GameCommon/Common/View/UI/UITheme.h"
#include "GameCommon/Common/View/UI/Words.h"

namespace uiprefabs {

using Json = nlohmann::ordered_json;

struct File {
    std::string path; // under the resource folder
    std::string text;
};

inline std::string Hex(engine::Color c) {
    auto b = [](float v) { return static_cast<int>(v * 255.f + 0.5f); };
    char buf[16];
    if (c.a >= 0.999f)
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", b(c.r), b(c.g), b(c.b));
    else
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", b(c.r), b(c.g), b(c.b), b(c.a));
    return buf;
}

inline engine::Color WithAlpha(engine::Color c, float a) {
    c.a = a;
    return c;
}

// The sprites present under the resource folder, decided once per build.
class Builder {
  public:
    explicit Builder(std::filesystem::path resources) : m_Root(std::move(resources)) {}

    Json Sprite(const char* path) const {
        std::error_code ec;
        if (std::filesystem::exists(m_Root / (std::string(path) + ".png"), ec))
            return path;
        return nullptr;
    }
    bool Has(const char* path) const { return !Sprite(path).is_null(); }

    // --- objects -------------------------------------------------------------------------------------
    struct Box {
        float ax0 = 0.5f, ay0 = 0.5f, ax1 = 0.5f, ay1 = 0.5f; // anchors
        float px = 0.5f, py = 0.5f;                           // pivot
        float x = 0, y = 0, w = 100, h = 100;                 // anchored position and size delta
    };
    static Box Stretch(float inset = 0) { return {0, 0, 1, 1, 0.5f, 0.5f, 0, 0, -2 * inset, -2 * inset}; }
    static Box At(float ax, float ay, float x, float y, float w, float h) {
        return {ax, ay, ax, ay, 0.5f, 0.5f, x, y, w, h};
    }
    // Spans the parent's width (less `inset` on each side) at a height, anchored at ay.
    static Box Row(float ay, float y, float h, float inset = 0) {
        return {0, ay, 1, ay, 0.5f, 0.5f, 0, y, -2 * inset, h};
    }

    static Json Object(const std::string& name, const Box& b, const std::string& id = "") {
        Json o;
        o["name"] = name;
        if (!id.empty())
            o["id"] = id;
        o["layer"] = 5;
        Json rt;
        rt["type"] = "RectTransform";
        rt["anchorMin"] = {b.ax0, b.ay0};
        rt["anchorMax"] = {b.ax1, b.ay1};
        rt["pivot"] = {b.px, b.py};
        rt["anchoredPosition"] = {b.x, b.y};
        rt["sizeDelta"] = {b.w, b.h};
        o["components"] = Json::array({rt});
        o["children"] = Json::array();
        return o;
    }
    static Json& Add(Json& parent, Json child) {
        parent["children"].push_back(std::move(child));
        return parent["children"].back();
    }
    static void Component(Json& o, Json c) { o["components"].push_back(std::move(c)); }
    static void Inactive(Json& o) { o["active"] = false; }

    Json ImageComp(engine::Color color, const char* sprite = nullptr, bool raycast = false,
                   bool sliced = false) const {
        Json c;
        c["type"] = "Image";
        c["color"] = Hex(color);
        c["raycastTarget"] = raycast;
        if (sprite) {
            Json s = Sprite(sprite);
            if (!s.is_null()) {
                c["sprite"] = s;
                if (sliced)
                    c["imageType"] = 1;
            }
        }
        return c;
    }
    Json Image(const std::string& name, const Box& b, engine::Color color, const char* sprite = nullptr,
               const std::string& id = "", bool sliced = false) const {
        Json o = Object(name, b, id);
        Component(o, ImageComp(color, sprite, false, sliced));
        return o;
    }
    // A radial or horizontal fill.
    Json Filled(const std::string& name, const Box& b, engine::Color color, const char* sprite, int method,
                int origin, float amount, const std::string& id = "") const {
        Json o = Object(name, b, id);
        Json c = ImageComp(color, sprite);
        c["imageType"] = 2;
        c["fillMethod"] = method;
        c["fillOrigin"] = origin;
        c["fillAmount"] = amount;
        Component(o, c);
        return o;
    }
    static Json Label(const std::string& name, const Box& b, const std::string& text, int size,
                      engine::Color color, int alignment = 4, const std::string& id = "") {
        Json o = Object(name, b, id);
        Json c;
        c["type"] = "Text";
        c["color"] = Hex(color);
        c["raycastTarget"] = false;
        c["text"] = text;
        c["fontSize"] = size;
        c["alignment"] = alignment;
        Component(o, c);
        return o;
    }
    // The words of `key` (in English, as templates are written) on every label of `o`, each with the
    // LocalText that puts the player's language there when the label is created.
    static Json Keyed(Json o, const std::string& key) {
        bool labelled = false;
        for (auto& c : o["components"])
            if (c["type"] == "Text") {
                c["text"] = Words::Get(key, Language::English);
                labelled = true;
            }
        if (labelled)
            Component(o, Json{{"type", "LocalText"}, {"key", key}});
        for (auto& child : o["children"])
            child = Keyed(std::move(child), key);
        return o;
    }
    static std::string En(const std::string& key) { return Words::Get(key, Language::English); }

    // A text with a soft ink shadow one step below it, so white on colour reads over the 3D scene; `ringed`
    // adds the ink ring of labels that lie on the open sky or scene rather than on a button.
    static Json ShadowLabel(const std::string& name, const Box& b, const std::string& text, int size,
                            engine::Color color, int alignment = 4, const std::string& id = "",
                            bool ringed = false) {
        Json holder = Object(name + "Shadow", b);
        Box s = Stretch();
        s.x = UITheme::TextOutline;
        s.y = -UITheme::TextOutline;
        const std::string sourceId = id.empty() ? "" : id;
        Json back = Label(name + "Back", s, text, size, WithAlpha(UITheme::Ink, 0.45f), alignment);
        if (!sourceId.empty())
            Component(back, Json{{"type", "LabelShadow"}, {"source", Json{{"ref", sourceId}}}});
        Add(holder, back);
        Json face = Label(name, Stretch(), text, size, color, alignment, id);
        if (ringed) {
            face["components"].back()["outlineColor"] = Hex(UITheme::TextOutlineColor);
            face["components"].back()["outlineWidth"] = UITheme::TextOutline;
        }
        Add(holder, face);
        return holder;
    }
    // The label of a button: white with a shadow and the ink ring on the strong colours (white alone is too
    // pale on them), plain ink on the light ones (sun, mute), where white would not read.
    static Json ButtonLabel(const Box& b, const std::string& label, engine::Color fill) {
        if (fill == UITheme::Sun || fill == UITheme::Mute)
            return Label("Label", b, label, UITheme::ButtonSize, UITheme::Ink);
        return ShadowLabel("Label", b, label, UITheme::ButtonSize, UITheme::Paper, 4, "", true);
    }
    // A pill button with a darker lip under it, a label or icon, and a click binding.
    Json Button(const std::string& name, const Box& b, engine::Color color, const std::string& label,
                const std::string& targetId, const std::string& method, const char* icon = nullptr,
                const std::string& id = "") const {
        Json o = Object(name, b, id);
        Box lipBox = Stretch();
        lipBox.y = -UITheme::ButtonLip;
        Add(o, Image("Lip", lipBox, Darker(color), UITheme::Sprites::Pill, "", true));
        Component(o, ImageComp(color, UITheme::Sprites::Pill, true, true));
        Json btn;
        btn["type"] = "Button";
        btn["onClick"] = Json::array({Json{{"target", Json{{"ref", targetId}}}, {"method", method}}});
        Component(o, btn);
        Component(o, Json{{"type", "ButtonSFX"}});
        const float h = b.h;
        if (icon && !label.empty()) {
            const float iconSize = h * 0.55f;
            Add(o, Image("Icon", At(0, 0.5f, h * 0.5f + 8, 0, iconSize, iconSize), UITheme::Paper, icon));
            Box lb = Stretch();
            lb.x = iconSize * 0.5f;
            lb.w = -iconSize - 16;
            Add(o, ButtonLabel(lb, label, color));
        } else if (icon) {
            Add(o, Image("Icon", At(0.5f, 0.5f, 0, 0, h * 0.6f, h * 0.6f), UITheme::Paper, icon));
        } else {
            Add(o, ButtonLabel(Stretch(), label, color));
        }
        return o;
    }
    // A round icon button.
    Json IconButton(const std::string& name, const Box& b, engine::Color color, const char* icon,
                    const std::string& targetId, const std::string& method,
                    const std::string& id = "") const {
        Json o = Object(name, b, id);
        Box lipBox = Stretch();
        lipBox.y = -UITheme::ButtonLip * 0.6f;
        Add(o, Image("Lip", lipBox, Darker(color), UITheme::Sprites::Circle));
        Component(o, ImageComp(color, UITheme::Sprites::Circle, true));
        Json btn;
        btn["type"] = "Button";
        btn["onClick"] = Json::array({Json{{"target", Json{{"ref", targetId}}}, {"method", method}}});
        Component(o, btn);
        Component(o, Json{{"type", "ButtonSFX"}});
        Add(o, Image("Icon", At(0.5f, 0.5f, 0, 0, b.w * 0.6f, b.h * 0.6f), UITheme::Paper, icon));
        return o;
    }
    // A white rounded panel with its shadow.
    Json Panel(const std::string& name, const Box& b, const std::string& id = "") const {
        Json o = Object(name, b, id);
        Box sh = Stretch();
        sh.y = -UITheme::ShadowOffset;
        Add(o, Image("Shadow", sh, UITheme::Shade, UITheme::Sprites::Panel, "", true));
        Add(o, Image("Face", Stretch(), UITheme::Paper, UITheme::Sprites::Panel, "", true));
        return o;
    }
    static engine::Color Darker(engine::Color c) {
        return engine::Color(c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a);
    }

    // Objects one member a line, arrays of plain values on one line, numbers in their shortest form.
    static std::string Text(const Json& root) {
        std::string out;
        Write(root, 0, out);
        return out + "\n";
    }
    static void Write(const Json& j, int indent, std::string& out) {
        const std::string pad(static_cast<size_t>(indent + 2), ' ');
        if (j.is_object()) {
            if (j.empty()) {
                out += "{}";
                return;
            }
            out += "{\n";
            bool first = true;
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (!first)
                    out += ",\n";
                first = false;
                out += pad + Json(it.key()).dump() + ": ";
                Write(it.value(), indent + 2, out);
            }
            out += "\n" + std::string(static_cast<size_t>(indent), ' ') + "}";
        } else if (j.is_array()) {
            bool plain = true;
            for (const auto& e : j)
                plain = plain && !e.is_structured();
            if (plain || j.empty()) {
                out += "[";
                for (size_t i = 0; i < j.size(); ++i) {
                    if (i)
                        out += ", ";
                    Write(j[i], indent, out);
                }
                out += "]";
                return;
            }
            out += "[\n";
            for (size_t i = 0; i < j.size(); ++i) {
                if (i)
                    out += ",\n";
                out += pad;
                Write(j[i], indent + 2, out);
            }
            out += "\n" + std::string(static_cast<size_t>(indent), ' ') + "]";
        } else if (j.is_number_float()) {
            double v = j.get<double>();
            if (v == 0)
                v = 0; // no negative zero
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.4g", v);
            out += buf;
        } else {
            out += j.dump();
        }
    }

  private:
    std::filesystem::path m_Root;
};

} // namespace uiprefabs
