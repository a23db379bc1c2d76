// Registers the rendering asset kinds with the resource store: materials from ".mat" JSON files and the
// built-in primitive meshes addressed as "primitive:<Cube|Sphere|Capsule|Cylinder|Quad>".
#include <fstream>
#include <sstream>

#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

namespace engine {
namespace {

std::shared_ptr<Asset> LoadMaterial(const std::filesystem::path& file, const std::string& resPath) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    Json j = Json::parse(ss.str(), nullptr, false);
    std::string error;
    std::shared_ptr<Material> m = j.is_discarded() ? nullptr : Material::FromJson(j, error);
    if (!m) LogError("material \"" + resPath + "\": " + (j.is_discarded() ? std::string("not JSON") : error));
    return m;
}

std::shared_ptr<Asset> MakePrimitive(const std::string& name) {
    for (PrimitiveKind k : {PrimitiveKind::Cube, PrimitiveKind::Sphere, PrimitiveKind::Capsule, PrimitiveKind::Cylinder,
                            PrimitiveKind::Quad})
        if (name == PrimitiveName(k)) return Mesh::Primitive(k);
    return nullptr;
}

[[maybe_unused]] const bool registered = [] {
    ResourceStore::RegisterKind(Material::kAssetKind, {".mat"}, LoadMaterial);
    ResourceStore::RegisterBuiltin(Mesh::kAssetKind, "primitive:", MakePrimitive);
    return true;
}();

} // namespace
} // namespace engine
