#pragma once
// A persistent callback stored in a template: an operation of a target component, called by name. Click
// bindings call operations without arguments (HOP_METHOD); value-changed bindings pass the new value to
// operations registered with HOP_VALUE_METHOD, or call a plain operation when only that exists.
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Component.h"

namespace engine {

struct UiBinding {
    Ref<Component> target;
    std::string method;
};

using ValueMethod = std::function<void(Component*, double)>;
void RegisterValueMethod(TypeInfo& type, const char* method, ValueMethod fn);
// Finds an operation taking one value on this class or its bases (most derived first).
const ValueMethod* FindValueMethod(const TypeInfo& type, std::string_view method);

// Calls the binding's operation; false (and one logged line) when the target is gone or has no such
// operation.
bool InvokeBinding(const UiBinding& b);
bool InvokeBinding(const UiBinding& b, double value);

namespace detail {
template <class C, class B, class A> void CallWithValue(C* c, void (B::*m)(A), double v) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        (c->*m)(v != 0);
    else
        (c->*m)(static_cast<D>(v));
}
} // namespace detail

// Template form: {"target": {"ref": id}, "component": "ClassName" (optional), "method": "Name"}. Without a
// component class, the first component of the referenced object that has the operation is bound.
template <> struct FieldTypeOf<UiBinding> : FieldType {
    bool Load(void* field, const Json& value, LoadContext& ctx) const override;
    void Copy(void* dst, const void* src, const CloneContext& ctx) const override;
    void Dump(const void* field, const DumpContext& ctx, Json& out) const override;
};

} // namespace engine

#define HOP_VALUE_METHOD(Class, Method)                                                                      \
    [[maybe_unused]] static const bool hop_value_method_##Class##_##Method =                                 \
        (::engine::RegisterValueMethod(Class::StaticType(), #Method,                                         \
                                       [](::engine::Component* c, double v) {                                \
                                           ::engine::detail::CallWithValue(static_cast<Class*>(c),           \
                                                                           &Class::Method, v);               \
                                       }),                                                                   \
         true);
