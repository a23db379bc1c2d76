#pragma once
// How a surface is drawn: lit or unlit shading, colour properties addressed by integer ids made from names,
// a main texture with scale and offset, and whether it blends. Materials are shared assets; a renderer can
// make its own copy to change one object alone.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Field.h"
#include "engine/render/Texture.h"

namespace engine {

enum class Shading { Lit, Unlit };

class Material : public Asset {
  public:
    static constexpr const char* kAssetKind = "material";
    Material();
    explicit Material(Color color, Shading shading = Shading::Lit);
    // A copy with its own identity (so it batches apart from the original).
    std::shared_ptr<Material> Copy() const;

    // The id of a property name; the same name always gives the same id.
    static int PropertyToId(std::string_view name);
    static int ColorId();    // "color": the main colour, which every material has
    static int EmissionId(); // "emission": added after lighting

    bool HasProperty(int id) const;
    Color GetColor(int id) const; // white when the material has no such property
    void SetColor(int id, Color c);
    Color GetColor() const { return GetColor(ColorId()); }
    void SetColor(Color c) { SetColor(ColorId(), c); }

    std::shared_ptr<Texture> mainTexture;
    Vec2 mainTextureScale{1, 1};
    Vec2 mainTextureOffset{0, 0};
    Shading shading = Shading::Lit;
    bool transparent = false; // alpha blended, drawn after the opaque objects without writing depth
    bool doubleSided = false;

    uint64_t Id() const { return m_Id; }

    // Reads a material from JSON: {"shading": "lit"|"unlit", "color": [r,g,b,a] or "#RRGGBB", "transparent",
    // "doubleSided", "mainTextureScale", "mainTextureOffset", "colors": {"name": colour, ...}}. Null and a
    // message in `error` on bad input.
    static std::shared_ptr<Material> FromJson(const Json& json, std::string& error);

  private:
    struct Property {
        int id;
        Color value;
    };
    std::vector<Property> m_Colors;
    uint64_t m_Id;
};

} // namespace engine
