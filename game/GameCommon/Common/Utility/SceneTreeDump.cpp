#include "GameCommon/Common/Utility/SceneTreeDump.h"

#include <nlohmann/json.hpp>

#include "engine/core/FileAccess.h"
#include "engine/core/Log.h"

engine::Json SceneTreeDump::Tree(const engine::SceneObject& o) {
    engine::Json j;
    j["name"] = o.Name();
    j["active"] = o.ActiveSelf();
    engine::Json comps = engine::Json::array();
    for (const auto& c : o.Components())
        comps.push_back(c->Type().name);
    j["components"] = comps;
    engine::Json children = engine::Json::array();
    for (const engine::Transform* t : o.GetTransform().Children())
        children.push_back(Tree(t->Owner()));
    j["children"] = children;
    return j;
}

engine::Json SceneTreeDump::Scene(const engine::Scene& scene) {
    engine::Json roots = engine::Json::array();
    for (const engine::SceneObject* r : scene.Roots())
        roots.push_back(Tree(*r));
    engine::Json j;
    j["roots"] = roots;
    return j;
}

bool SceneTreeDump::Write(const engine::Scene& scene, const std::string& path) {
    std::string error;
    if (!engine::WriteOutsideFile(path, Scene(scene).dump(1) + "\n", error)) {
        engine::LogError("--dump-scene: cannot write " + path + ": " + error);
        return false;
    }
    return true;
}
