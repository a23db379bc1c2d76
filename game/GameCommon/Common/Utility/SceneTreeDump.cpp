/*
 * Turns a scene into JSON and saves it to disk. Write calls Scene, which calls Tree for each root,
 * and Tree recurses through the transform's children. The text goes to a temporary file first, and
 * the target is replaced only by the rename after that write succeeds.
 */
#include "GameCommon/Common/Utility/SceneTreeDump.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/FileAccess.h"
#include "engine/core/Log.h"

engine::Json SceneTreeDump::Tree(const engine::SceneObject& o) {
    engine::Json j;
    j["name"] = o.Name();
    j["active"] = o.ActiveSelf();
    // Starting from an explicit array makes an object without components show [] rather than null.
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
    // Written beside the file and renamed over it, so that a failed write leaves no empty or partial file
    // (and an earlier dump stays whole).
    const std::filesystem::path target(path);
    std::filesystem::path temp = target;
    // Appends to the whole name, so scene.json becomes scene.json.tmp in the same folder, which
    // spares the rename from crossing file systems.
    temp += ".tmp";
    std::string error;
    bool ok = engine::WriteOutsideFile(temp, Scene(scene).dump(1) + "\n", error);
    std::error_code ec;
    if (ok) {
        std::filesystem::rename(temp, target, ec);
        if (ec) {
            // The message must be taken before the remove, which reuses ec and overwrites the
            // rename's error.
            error = ec.message();
            std::filesystem::remove(temp, ec);
            ok = false;
        }
    }
    if (!ok) {
        engine::LogError("--dump-scene: cannot write " + path + ": " + error);
        return false;
    }
    return true;
}
