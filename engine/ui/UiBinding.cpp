/*
 * Resolves stored callbacks to a component and an operation name, and calls them. Loading settles
 * the component, either by the class given or by searching the referenced object for one that has
 * the operation. Only the name is stored, so the operation itself is looked up again at each call.
 */
#include "engine/ui/UiBinding.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
bool HasOperation(const TypeInfo& t, std::string_view method) {
    return t.FindMethod(method) || FindValueMethod(t, method);
}
} // namespace

const ValueMethod* FindValueMethod(const TypeInfo& type, std::string_view method) {
    // Without a current registry no value operation is found, and a call with a value falls back
    // to the plain operation.
    const TypeRegistry* r = TypeRegistry::Current();
    return r ? r->FindValueOperation(type, method) : nullptr;
}

bool InvokeBinding(const UiBinding& b) {
    Component* c = b.target.Get();
    if (!c)
        return false;
    if (c->CallMethod(b.method))
        return true;
    LogError(std::string("UI binding: ") + c->Type().name + " has no operation \"" + b.method + "\"");
    return false;
}

bool InvokeBinding(const UiBinding& b, double value) {
    Component* c = b.target.Get();
    if (!c)
        return false;
    // A value operation wins over a plain one of the same name. If only a plain one exists, the
    // value is dropped and the overload without arguments runs and reports failures.
    if (const ValueMethod* fn = FindValueMethod(c->Type(), b.method)) {
        (*fn)(c, value);
        return true;
    }
    return InvokeBinding(b);
}

bool FieldTypeOf<UiBinding>::Load(void* field, const Json& v, LoadContext& ctx) const {
    auto& b = *static_cast<UiBinding*>(field);
    if (!v.is_object() || !v.contains("target") || !v.contains("method") || !v["method"].is_string()) {
        ctx.error = "expected {\"target\": reference, \"method\": name}";
        return false;
    }
    // Set before the target is resolved, because the component search below compares against this
    // name.
    b.method = v["method"].get<std::string>();
    const TypeInfo* type = nullptr;
    if (v.contains("component")) {
        if (!v["component"].is_string() || !(type = TypeRegistry::Find(v["component"].get<std::string>()))) {
            ctx.error = "unknown component class in binding";
            return false;
        }
    }
    EngineObject* o = ctx.ResolveRef(v["target"], type);
    if (!o)
        return false;
    // With a class given, the operation is not checked here; a wrong name shows up as a logged
    // error when the binding is invoked.
    if (type) {
        b.target = static_cast<Component*>(o);
        return true;
    }
    auto* so = dynamic_cast<SceneObject*>(o);
    Component* found = nullptr;
    if (so)
        for (auto& c : so->Components())
            if (HasOperation(c->Type(), b.method)) {
                found = c.get();
                break;
            }
    // A reference straight to a component is not a SceneObject, so it skips the search and is
    // bound as it is.
    if (!found)
        found = dynamic_cast<Component*>(o);
    if (!found) {
        ctx.error = "no component of the target has the operation \"" + b.method + "\"";
        return false;
    }
    b.target = found;
    return true;
}

void FieldTypeOf<UiBinding>::Copy(void* dst, const void* src, const CloneContext& ctx) const {
    const auto& s = *static_cast<const UiBinding*>(src);
    auto& d = *static_cast<UiBinding*>(dst);
    // A target that is gone is copied as null, but the method name is kept.
    Component* t = s.target.Get();
    d.target = t ? static_cast<Component*>(ctx.Map(t)) : nullptr;
    d.method = s.method;
}

void FieldTypeOf<UiBinding>::Dump(const void* field, const DumpContext& ctx, Json& out) const {
    const auto& b = *static_cast<const UiBinding*>(field);
    Component* t = b.target.Get();
    out = Json{{"target", t ? ctx.Describe(t) : Json()}, {"method", b.method}};
}

} // namespace engine
