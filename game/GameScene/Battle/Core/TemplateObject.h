/*
 * Bundles the stored object with the handler that moves it between level files and components.
 * Load fills one of the two sources, Copy carries them over when a component is cloned, and Dump
 * writes them back. Gameplay goes through Instantiate or InstantiateAt, which look up the source
 * at the moment of the call.
 */
#pragma once
// A stored object that gameplay clones: either a template file of the resource store (a path in the level
// file) or an object of the same level ({"ref": id}, usually kept inactive).
#include <memory>

#include "engine/assets/Template.h"
#include "engine/core/Scene.h"

struct TemplateObject {
    std::shared_ptr<engine::Template> asset;
    engine::Ref<engine::SceneObject> object;

    // The level object wins over the asset; once its reference no longer resolves, the asset is
    // used if there is one.
    const engine::SceneObject* Source() const {
        if (engine::SceneObject* o = object.Get())
            return o;
        return asset ? asset->Root() : nullptr;
    }
    explicit operator bool() const { return Source() != nullptr; }
    // Clones the stored object into the current scene, always active.
    engine::SceneObject* Instantiate(engine::CloneOptions options = {}) const {
        const engine::SceneObject* src = Source();
        engine::Scene* scene = engine::Scene::Current();
        // Callers must expect null when no source is set or no scene is current.
        if (!src || !scene)
            return nullptr;
        // Set last, on the local copy of the options, so it overrides the caller's choice and an
        // inactive source still gives an active clone.
        options.activeOverride = 1;
        return scene->Clone(*src, options);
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
};

template <> struct engine::FieldTypeOf<TemplateObject> : engine::FieldType {
    bool Load(void* f, const Json& v, LoadContext& ctx) const override {
        auto& t = *static_cast<TemplateObject*>(f);
        // Clearing first means a null value or a failed load leaves the field empty instead of
        // keeping an older source.
        t = {};
        if (v.is_null())
            return true;
        if (v.is_string()) {
            t.asset = std::dynamic_pointer_cast<engine::Template>(
                ctx.LoadAsset(v.get<std::string>(), engine::Template::kAssetKind));
            if (!t.asset) {
                ctx.error = "no template at \"" + v.get<std::string>() + "\"";
                return false;
            }
            return true;
        }
        EngineObject* o = ctx.ResolveRef(v, nullptr);
        if (!o)
            return false;
        t.object = static_cast<engine::SceneObject*>(o);
        return true;
    }
    void Copy(void* d, const void* s, const CloneContext& ctx) const override {
        auto& dt = *static_cast<TemplateObject*>(d);
        const auto& st = *static_cast<const TemplateObject*>(s);
        dt.asset = st.asset;
        engine::SceneObject* o = st.object.Get();
        // The asset is shared with the copy, while the object reference goes through the clone
        // context's mapping.
        dt.object = o ? static_cast<engine::SceneObject*>(ctx.Map(o)) : nullptr;
    }
    Json Dump(const void* f, const DumpContext& ctx) const override {
        const auto& t = *static_cast<const TemplateObject*>(f);
        if (engine::SceneObject* o = t.object.Get())
            return ctx.Describe(o);
        // An empty field is written as null, which Load reads back as empty.
        return t.asset ? Json(t.asset->assetPath) : Json();
    }
};
