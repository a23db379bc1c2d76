#pragma once
// The structure of a run's scene as JSON: every root object and its subtree, each object with its name, its
// own active flag and the class names of its components, children in order.
#include <string>

#include "engine/core/Scene.h"
#include "engine/reflect/Field.h"

class SceneTreeDump {
  public:
    static engine::Json Tree(const engine::SceneObject& o);
    static engine::Json Scene(const engine::Scene& scene);
    // Writes Scene(scene) to `path` (through a temporary file beside it); false after one error line when the
    // file cannot be written, leaving no file of its own behind.
    static bool Write(const engine::Scene& scene, const std::string& path);
};
