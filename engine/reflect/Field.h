#pragma once
// Stored fields of components. A component lists its fields once, in Reflect(FieldVisitor&), by their stored
// names; every job that walks fields (loading a template from JSON, cloning with reference re-pointing,
// dumping for debugging) is a FieldVisitor, and each C++ field type knows how to do each job.
//
// Only the JSON library's declarations are included here: the bodies that read and write JSON are in
// Field.cpp (sources that work on JSON values include <nlohmann/json.hpp> themselves).
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Curve.h"
#include "engine/math/Quat.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

using Json = nlohmann::ordered_json;
class SceneObject;

// Base of loadable assets (clips, sprites, templates, text, materials, meshes): they carry their path.
class Asset {
  public:
    virtual ~Asset() = default;
    std::string assetPath;
};

// Context of loading field values from a template file.
class LoadContext {
  public:
    virtual ~LoadContext() = default;
    // Resolves a reference value ({"ref": id}) to an object of the template being loaded; `component` is the
    // wanted component class, or null for a scene object. Returns null and sets `error` when unknown.
    virtual EngineObject* ResolveRef(const Json& value, const TypeInfo* component) = 0;
    // Loads an asset by resource path; `kind` names the asset class.
    virtual std::shared_ptr<Asset> LoadAsset(const std::string& path, const char* kind) = 0;
    // Reports a problem that does not stop the load (one line naming the file and the place).
    virtual void Warn([[maybe_unused]] const std::string& problem) {}
    std::string error;
};

// Context of cloning: maps objects of the source tree to their copies.
class CloneContext {
  public:
    virtual ~CloneContext() = default;
    virtual EngineObject* Map(EngineObject* source) const = 0;
};

// Context of dumping: names an object for a debug dump.
class DumpContext {
  public:
    virtual ~DumpContext() = default;
    virtual Json Describe(const EngineObject* o) const = 0;
};

struct FieldType {
    virtual ~FieldType() = default;
    virtual bool Load(void* field, const Json& value, LoadContext& ctx) const = 0;
    virtual void Copy(void* dst, const void* src, const CloneContext& ctx) const = 0;
    // Writes the field's value into `out`.
    virtual void Dump(const void* field, const DumpContext& ctx, Json& out) const = 0;
};

template <class T, class Enable = void>
struct FieldTypeOf; // specialised below for every supported field type

// The stored names of an enumeration's values. An enumeration whose fields are written by name specialises
// this (HOP_ENUM_NAMES); its fields then load from a name or a number and dump as the name.
struct EnumName {
    const char* name;
    int64_t value;
};
template <class T> struct EnumNames {
    static std::span<const EnumName> List() { return {}; }
};

class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(const char* name, void* field, const FieldType& type) = 0;
    template <class T> void Field(const char* name, T& value) {
        static const FieldTypeOf<T> type;
        Visit(name, &value, type);
    }
};

// Reading and writing JSON values for the field types (Field.cpp).
namespace detail {
bool LoadNumber(const Json& v, double& out, LoadContext& ctx);
bool LoadBool(const Json& v, bool& out, LoadContext& ctx);
bool LoadFloats(const Json& v, float* out, int n, LoadContext& ctx, const char* what);
Json DumpFloats(const float* in, int n);
void DumpFloats(const float* in, int n, Json& out);
void DumpInteger(int64_t value, Json& out);
void DumpUnsigned(uint64_t value, Json& out);
void DumpReal(double value, Json& out);
void DumpBool(bool value, Json& out);
bool LoadCurve(Curve& c, const Json& v, LoadContext& ctx);
Json DumpCurve(const Curve& c);
bool LoadQuat(Quat& q, const Json& v, LoadContext& ctx);
bool LoadColor(Color& c, const Json& v, LoadContext& ctx);
// An array: null empties it (resize(0)); otherwise resize(size), then each element in order (a failing
// element's error gets its index in front).
bool LoadArray(const Json& v, LoadContext& ctx, const std::function<void(size_t)>& resize,
               const std::function<bool(size_t, const Json&)>& element);
void DumpArray(size_t count, const std::function<void(size_t, Json&)>& element, Json& out);
// A reference: null gives null; otherwise the object the context resolves (false when it cannot).
bool LoadRef(const Json& v, LoadContext& ctx, const TypeInfo* wanted, EngineObject*& out);
void DumpRef(const EngineObject* target, const DumpContext& ctx, Json& out);
// An asset by resource path: null gives null; `accept` takes the loaded asset, false when it is missing or
// of the wrong class.
bool LoadAsset(const Json& v, LoadContext& ctx, const char* kind,
               const std::function<bool(std::shared_ptr<Asset>)>& accept);
void DumpAsset(const Asset* asset, Json& out);
bool LoadEnum(const Json& v, int64_t& out, std::span<const EnumName> names, LoadContext& ctx);
void DumpEnum(int64_t v, std::span<const EnumName> names, Json& out);
} // namespace detail

template <class T>
struct FieldTypeOf<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>>> : FieldType {
    bool Load(void* f, const Json& v, LoadContext& ctx) const override {
        if constexpr (std::is_same_v<T, bool>) {
            return detail::LoadBool(v, *static_cast<bool*>(f), ctx);
        } else if constexpr (std::is_enum_v<T>) {
            int64_t e;
            if (!detail::LoadEnum(v, e, EnumNames<T>::List(), ctx))
                return false;
            *static_cast<T*>(f) = static_cast<T>(e);
            return true;
        } else {
            double d;
            if (!detail::LoadNumber(v, d, ctx))
                return false;
            if constexpr (std::is_integral_v<T>) {
                using L = std::numeric_limits<T>;
                if (d < static_cast<double>(L::lowest()))
                    d = static_cast<double>(L::lowest());
                if (d > static_cast<double>(L::max()))
                    d = static_cast<double>(L::max());
                *static_cast<T*>(f) = static_cast<T>(d);
            } else
                *static_cast<T*>(f) = static_cast<T>(d);
            return true;
        }
    }
    void Copy(void* d, const void* s, const CloneContext&) const override {
        *static_cast<T*>(d) = *static_cast<const T*>(s);
    }
    void Dump(const void* f, const DumpContext&, Json& out) const override {
        const T& v = *static_cast<const T*>(f);
        if constexpr (std::is_same_v<T, bool>)
            detail::DumpBool(v, out);
        else if constexpr (std::is_enum_v<T>)
            detail::DumpEnum(static_cast<int64_t>(v), EnumNames<T>::List(), out);
        else if constexpr (std::is_floating_point_v<T>)
            detail::DumpReal(static_cast<double>(v), out);
        else if constexpr (std::is_unsigned_v<T>)
            detail::DumpUnsigned(static_cast<uint64_t>(v), out);
        else
            detail::DumpInteger(static_cast<int64_t>(v), out);
    }
};

// The fixed value types; their Load and Dump are in Field.cpp.
#define HOP_VALUE_FIELD_TYPE(T)                                                                              \
    template <> struct FieldTypeOf<T> : FieldType {                                                          \
        bool Load(void* f, const Json& v, LoadContext& ctx) const override;                                  \
        void Copy(void* d, const void* s, const CloneContext&) const override {                              \
            *static_cast<T*>(d) = *static_cast<const T*>(s);                                                 \
        }                                                                                                    \
        void Dump(const void* f, const DumpContext& ctx, Json& out) const override;                          \
    };
HOP_VALUE_FIELD_TYPE(std::string)
HOP_VALUE_FIELD_TYPE(Vec2)
HOP_VALUE_FIELD_TYPE(Vec3)
HOP_VALUE_FIELD_TYPE(Quat)
HOP_VALUE_FIELD_TYPE(Color)
HOP_VALUE_FIELD_TYPE(Curve)
#undef HOP_VALUE_FIELD_TYPE

template <class E> struct FieldTypeOf<std::vector<E>> : FieldType {
    FieldTypeOf<E> element;
    bool Load(void* f, const Json& v, LoadContext& ctx) const override {
        auto& vec = *static_cast<std::vector<E>*>(f);
        return detail::LoadArray(
            v, ctx,
            [&](size_t n) {
                vec.clear();
                vec.resize(n);
            },
            [&](size_t i, const Json& e) { return element.Load(&vec[i], e, ctx); });
    }
    void Copy(void* d, const void* s, const CloneContext& ctx) const override {
        auto& dv = *static_cast<std::vector<E>*>(d);
        const auto& sv = *static_cast<const std::vector<E>*>(s);
        dv.resize(sv.size());
        for (size_t i = 0; i < sv.size(); ++i)
            element.Copy(&dv[i], &sv[i], ctx);
    }
    void Dump(const void* f, const DumpContext& ctx, Json& out) const override {
        const auto& vec = *static_cast<const std::vector<E>*>(f);
        detail::DumpArray(
            vec.size(), [&](size_t i, Json& e) { element.Dump(&vec[i], ctx, e); }, out);
    }
};

// References: to a scene object (T = SceneObject) or to a component class (found on the referenced object).
template <class T> struct FieldTypeOf<Ref<T>> : FieldType {
    static const TypeInfo* Wanted() {
        if constexpr (std::is_same_v<T, SceneObject>)
            return nullptr;
        else
            return &T::StaticType();
    }
    bool Load(void* f, const Json& v, LoadContext& ctx) const override {
        EngineObject* o = nullptr;
        if (!detail::LoadRef(v, ctx, Wanted(), o))
            return false;
        *static_cast<Ref<T>*>(f) = o ? Ref<T>(static_cast<T*>(o)) : Ref<T>();
        return true;
    }
    void Copy(void* d, const void* s, const CloneContext& ctx) const override {
        const auto& sr = *static_cast<const Ref<T>*>(s);
        T* target = sr.Get();
        *static_cast<Ref<T>*>(d) = target ? Ref<T>(static_cast<T*>(ctx.Map(target))) : Ref<T>();
    }
    void Dump(const void* f, const DumpContext& ctx, Json& out) const override {
        detail::DumpRef(static_cast<const Ref<T>*>(f)->Get(), ctx, out);
    }
};

// Assets by resource path; copies share the asset.
template <class A>
struct FieldTypeOf<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> : FieldType {
    bool Load(void* f, const Json& v, LoadContext& ctx) const override {
        auto& p = *static_cast<std::shared_ptr<A>*>(f);
        return detail::LoadAsset(v, ctx, A::kAssetKind, [&](std::shared_ptr<Asset> a) {
            p = std::dynamic_pointer_cast<A>(std::move(a));
            return p != nullptr;
        });
    }
    void Copy(void* d, const void* s, const CloneContext&) const override {
        *static_cast<std::shared_ptr<A>*>(d) = *static_cast<const std::shared_ptr<A>*>(s);
    }
    void Dump(const void* f, const DumpContext&, Json& out) const override {
        detail::DumpAsset(static_cast<const std::shared_ptr<A>*>(f)->get(), out);
    }
};

} // namespace engine

// Names the values of enumeration T for stored fields, at namespace scope after T:
//   HOP_ENUM_NAMES(CubeEntity::CheckDir, {"none", 0}, {"up", 1})
#define HOP_ENUM_NAMES(T, ...)                                                                               \
    template <> struct engine::EnumNames<T> {                                                                \
        static std::span<const engine::EnumName> List() {                                                    \
            static const engine::EnumName names[] = {__VA_ARGS__};                                           \
            return names;                                                                                    \
        }                                                                                                    \
    }
