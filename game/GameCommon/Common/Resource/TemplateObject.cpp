/*
 * Loads, copies and dumps a field that holds either a template asset or a reference to a scene
 * object. Load fills at most one of the two members, and Copy and Dump then work with whichever is
 * set. Copying shares the asset pointer but passes a scene object through the clone context's
 * mapping.
 */
#include "GameCommon/Common/Resource/TemplateObject.h"

#include <nlohmann/json.hpp>

bool engine::FieldTypeOf<TemplateObject>::Load(void* f, const Json& v, LoadContext& ctx) const {
    auto& t = *static_cast<TemplateObject*>(f);
    // Cleared first, so a null value or a failed load leaves the field empty instead of keeping
    // its old content.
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

void engine::FieldTypeOf<TemplateObject>::Copy(void* d, const void* s, const CloneContext& ctx) const {
    auto& dt = *static_cast<TemplateObject*>(d);
    const auto& st = *static_cast<const TemplateObject*>(s);
    dt.asset = st.asset;
    engine::SceneObject* o = st.object.Get();
    dt.object = o ? static_cast<engine::SceneObject*>(ctx.Map(o)) : nullptr;
}

void engine::FieldTypeOf<TemplateObject>::Dump(const void* f, const DumpContext& ctx, Json& out) const {
    const auto& t = *static_cast<const TemplateObject*>(f);
    // The object wins over the asset, the same order as Source(); with neither, the output is
    // null.
    if (engine::SceneObject* o = t.object.Get())
        out = ctx.Describe(o);
    else
        out = t.asset ? Json(t.asset->assetPath) : Json();
}
