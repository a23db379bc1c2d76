/*
 * Fills the two registries it is given: component classes go into `types`, and loaders for
 * materials and built-in meshes go into `kinds`. A material passes through three stages (read the
 * text, parse the JSON, build the Material), and the first stage that fails logs one line and
 * yields null. A built-in mesh involves no file: its name is looked up in a fixed table.
 */
#include "engine/render/RenderModule.h"

#include <nlohmann/json.hpp>

#include "engine/core/FileAccess.h"
#include "engine/core/Log.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace engine {

void RegisterRenderModule(TypeRegistry& types, AssetKinds& kinds) {
    types.Add<Animator>();
    types.Add<Camera>();
    types.Add<Light>();
    types.Add<LineRenderer>();
    types.Add<MeshFilter>();
    types.Add<MeshRenderer>();
    types.Add<ParticleSystem>();
    types.Add<Renderer>();

    // The file is opened through `file`; `resPath` serves only the messages, which add the
    // extension to it.
    kinds.Add(Material::kAssetKind, {".mat"},
              [](const std::filesystem::path& file, const std::string& resPath) -> std::shared_ptr<Asset> {
                  std::string text, error;
                  if (!ReadOutsideFile(file, text, &error)) {
                      LogError("material \"" + resPath + ".mat\": the file " + error);
                      return nullptr;
                  }
                  Json j;
                  try {
                      // Parsing reports errors by throwing, so the exception is caught here and
                      // does not leave the loader.
                      j = Json::parse(text);
                  } catch (const Json::exception& e) {
                      LogError("material \"" + resPath + ".mat\": not valid JSON (" + e.what() + ")");
                      return nullptr;
                  }
                  auto m = Material::FromJson(j, error);
                  if (!m)
                      LogError("material \"" + resPath + ".mat\": " + error);
                  return m;
              });
    kinds.AddBuiltin(Mesh::kAssetKind, [](const std::string& resPath) -> std::shared_ptr<Asset> {
        static const std::pair<const char*, PrimitiveKind> primitives[] = {
            {"primitive:Cube", PrimitiveKind::Cube},
            {"primitive:Sphere", PrimitiveKind::Sphere},
            {"primitive:Capsule", PrimitiveKind::Capsule},
            {"primitive:Cylinder", PrimitiveKind::Cylinder},
            {"primitive:Quad", PrimitiveKind::Quad}};
        // The first exact match wins. An unknown name gives null without logging.
        for (auto& [name, kind] : primitives)
            if (resPath == name)
                return Mesh::Primitive(kind);
        return nullptr;
    });
}

} // namespace engine
