/*
 * Stores colour properties as a short list of id and value pairs and builds materials from JSON.
 * Names become ids through one process-wide table guarded by a mutex, and the colour getters and
 * setters then work on ids alone. Construction puts the main colour in the list, so later SetColor
 * calls for it replace that entry. FromJson starts from a default material, applies the keys one
 * at a time and gives up at the first bad one.
 */
#include "engine/render/Material.h"

#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>
#include <unordered_map>

namespace engine {

namespace {
std::atomic<uint64_t> g_NextMaterialId{1};

struct PropertyNames {
    std::mutex lock;
    std::unordered_map<std::string, int> ids;
};
// A function-local static is built on first use, so ids can be requested even while other globals
// are still being initialised.
PropertyNames& Names() {
    static PropertyNames n;
    return n;
}

bool ReadColor(const Json& v, Color& out, std::string& error, const std::string& where) {
    struct Ctx : LoadContext {
        EngineObject* ResolveRef(const Json&, const TypeInfo*) override { return nullptr; }
        std::shared_ptr<Asset> LoadAsset(const std::string&, const char*) override { return nullptr; }
    } ctx;
    if (!detail::LoadColor(out, v, ctx)) {
        error = where + ": " + ctx.error;
        return false;
    }
    return true;
}

bool ReadVec2(const Json& v, Vec2& out, std::string& error, const std::string& where) {
    // The array test comes first because indexing a const value that is not an array by number is
    // an error; out is written only after both elements pass.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        error = where + ": expected [x, y]";
        return false;
    }
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
}
} // namespace

Material::Material() : m_Id(g_NextMaterialId++) {
    m_Colors.push_back({ColorId(), Color::White()});
}

Material::Material(Color color, Shading s) : Material() {
    SetColor(color);
    shading = s;
}

std::shared_ptr<Material> Material::Copy() const {
    // The default constructor draws a fresh id, so m_Id is left out below. The texture itself is
    // shared, not duplicated. A new field must be added to this list to survive copying.
    auto m = std::make_shared<Material>();
    m->m_Colors = m_Colors;
    m->mainTexture = mainTexture;
    m->mainTextureScale = mainTextureScale;
    m->mainTextureOffset = mainTextureOffset;
    m->shading = shading;
    m->transparent = transparent;
    m->doubleSided = doubleSided;
    m->assetPath = assetPath;
    return m;
}

int Material::PropertyToId(std::string_view name) {
    PropertyNames& n = Names();
    std::lock_guard<std::mutex> g(n.lock);
    // An existing name keeps its entry. A new one gets the size before insertion plus one: the
    // first name is 1, the second 2. Ids follow the order of first use, so they can differ between
    // runs and should not be saved.
    auto [it, added] = n.ids.emplace(std::string(name), static_cast<int>(n.ids.size()) + 1);
    return it->second;
}

int Material::ColorId() {
    static const int id = PropertyToId("color");
    return id;
}

int Material::EmissionId() {
    static const int id = PropertyToId("emission");
    return id;
}

bool Material::HasProperty(int id) const {
    for (const Property& p : m_Colors)
        if (p.id == id)
            return true;
    return false;
}

Color Material::GetColor(int id) const {
    for (const Property& p : m_Colors)
        if (p.id == id)
            return p.value;
    return Color::White();
}

// Replacing in place keeps one entry per id, which the lookups rely on as they stop at the first
// match.
void Material::SetColor(int id, Color c) {
    for (Property& p : m_Colors)
        if (p.id == id) {
            p.value = c;
            return;
        }
    m_Colors.push_back({id, c});
}

std::shared_ptr<Material> Material::FromJson(const Json& j, std::string& error) {
    if (!j.is_object()) {
        error = "a material is a JSON object";
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "shading") {
            if (v == "lit")
                m->shading = Shading::Lit;
            else if (v == "unlit")
                m->shading = Shading::Unlit;
            else {
                error = "shading: expected \"lit\" or \"unlit\"";
                return nullptr;
            }
        } else if (key == "color") {
            Color c;
            if (!ReadColor(v, c, error, key))
                return nullptr;
            m->SetColor(c);
        } else if (key == "transparent" || key == "doubleSided") {
            if (!v.is_boolean()) {
                error = key + ": expected true or false";
                return nullptr;
            }
            (key == "transparent" ? m->transparent : m->doubleSided) = v.get<bool>();
        } else if (key == "mainTextureScale") {
            if (!ReadVec2(v, m->mainTextureScale, error, key))
                return nullptr;
        } else if (key == "mainTextureOffset") {
            if (!ReadVec2(v, m->mainTextureOffset, error, key))
                return nullptr;
        } else if (key == "colors") {
            if (!v.is_object()) {
                error = "colors: expected an object of name: colour";
                return nullptr;
            }
            for (auto c = v.begin(); c != v.end(); ++c) {
                Color col;
                if (!ReadColor(c.value(), col, error, "colors." + c.key()))
                    return nullptr;
                // An entry named "color" in here sets the same property as the top-level key.
                m->SetColor(PropertyToId(c.key()), col);
            }
        } else {
            error = "unknown material key \"" + key + "\"";
            return nullptr;
        }
    }
    return m;
}

} // namespace engine
