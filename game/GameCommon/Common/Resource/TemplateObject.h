#pragma once
// A stored object that gameplay clones: either a template file of the resource store (a path in the level
// file) or an object of the same level ({"ref": id}, usually kept inactive).
#include <memory>

#include "engine/assets/Template.h"
#include "engine/core/Scene.h"

struct TemplateObject {
    std::shared_ptr<engine::Template> asset;
    engine::Ref<engine::SceneObject> object;

    const engine::SceneObject* Source() const {
        if (engine::SceneObject* o = object.Get())
            return o;
        return asset ? asset->Root() : nullptr;
    }
    explicit operator bool() const { return Source() != nullptr; }
    // Clones the stored object into the current scene, always active.
    engine::SceneObject* Instantiate(engine::CloneOptions options = {}) const {
        options.activeOverride = 1;
        return Clone(options);
    }
    // Clones it inactive: nothing of the copy is created, enabled or registered with physics until it is
    // activated (a part of the level that comes into play later).
    engine::SceneObject* InstantiateInactive(engine::CloneOptions options = {}) const {
        options.activeOverride = 0;
        return Clone(options);
    }
    engine::SceneObject* InstantiateAt(engine::Vec3 position, engine::Quat rotation,
                                       engine::SceneObject* parent = nullptr) const {
        engine::CloneOptions o;
        o.atWorldPlacement = true;
        o.position = position;
        o.rotation = rotation;
        o.parent = parent;
        return Instantiate(o);
    }

  private:
    engine::SceneObject* Clone(const engine::CloneOptions& options) const {
        const engine::SceneObject* src = Source();
        engine::Scene* scene = engine::Scene::Current();
        return src && scene ? scene->Clone(*src, options) : nullptr;
    }
};

// Template form: a resource path (a template file) or {"ref": id} (an object of the same level).
template <> struct engine::FieldTypeOf<TemplateObject> : engine::FieldType {
    bool Load(void* f, const Json& v, LoadContext& ctx) const override;
    void Copy(void* d, const void* s, const CloneContext& ctx) const override;
    void Dump(const void* f, const DumpContext& ctx, Json& out) const override;
};
