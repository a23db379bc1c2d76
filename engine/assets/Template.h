#pragma once
// A stored scene object tree loaded from a template file (JSON, ".prefab"), kept in a storage scene that
// never runs hooks; the game clones it into the live scene.
//
// File format: one object per JSON object:
//   { "name": "Block", "id": "block", "tag": "Finish", "layer": 8 | "Cube", "active": true,
//     "position": [x, y, z], "rotation": [ex, ey, ez] (degrees) | [x, y, z, w], "scale": [x, y, z],
//     "components": [ { "type": "BoxCollider", "id": "box", "enabled": true, "<field>": value, ... } ],
//     "children": [ ...objects..., { "template": "Other/Path", "id": "...", "name": ..., "position": ...,
//                                    "active": ..., "overrides": { "<ComponentType>": { "<field>": value } }
//                                    } ] }
// References to objects or components of the same file are {"ref": "<id>"}; assets are resource paths.
#include <memory>
#include <string>

#include "engine/core/Scene.h"

namespace engine {

class ResourceStore;

class Template : public Asset {
  public:
    static constexpr const char* kAssetKind = "template";
    Template();
    ~Template() override;
    SceneObject* Root() const { return m_Root; }
    Scene& Storage() { return *m_Storage; }
    // The scene objects of the stored tree, nested templates counted in full.
    size_t ObjectCount() const { return m_ObjectCount; }

    // The most scene objects one template may expand to, nested templates included. The largest real
    // template holds about a thousand; templates that include each other many times over are refused before
    // they are built.
    static constexpr size_t kMaxObjects = 100000;

    // Parses template text; on failure returns null and logs one line naming `fileLabel`, the JSON location
    // and the problem.
    static std::shared_ptr<Template> Parse(std::string_view text, const std::string& fileLabel,
                                           ResourceStore* store);

  private:
    std::unique_ptr<Scene> m_Storage;
    SceneObject* m_Root = nullptr;
    size_t m_ObjectCount = 0;
};

// Clones a template into the live scene (null template gives null).
SceneObject* Instantiate(const std::shared_ptr<Template>& t, const CloneOptions& options = {});

} // namespace engine
