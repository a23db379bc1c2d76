#pragma once
// A persistent callback stored in a template: an operation of a target component, called by name. Click
// bindings call operations without arguments (TypeRegistry::AddMethod); value-changed bindings pass the new
// value to operations added with TypeRegistry::AddValueMethod, or call a plain operation when only that
// exists.
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Component.h"

namespace engine {

struct UiBinding {
    Ref<Component> target;
    std::string method;
};

using ValueMethod = ValueOperation;
// Finds an operation taking one value on this class or its bases (most derived first), in the current
// registry.
const ValueMethod* FindValueMethod(const TypeInfo& type, std::string_view method);

// Calls the binding's operation; false (and one logged line) when the target is gone or has no such
// operation.
bool InvokeBinding(const UiBinding& b);
bool InvokeBinding(const UiBinding& b, double value);

// Template form: {"target": {"ref": id}, "component": "ClassName" (optional), "method": "Name"}. Without a
// component class, the first component of the referenced object that has the operation is bound.
template <> struct FieldTypeOf<UiBinding> : FieldType {
    bool Load(void* field, const Json& value, LoadContext& ctx) const override;
    void Copy(void* dst, const void* src, const CloneContext& ctx) const override;
    void Dump(const void* field, const DumpContext& ctx, Json& out) const override;
};

} // namespace engine
