#pragma once
// Stored fields of components. A component lists its fields once, in Reflect(FieldVisitor&), by their stored
// names; every job that walks fields (loading a template from JSON, cloning with reference re-pointing,
// dumping for debugging) is a FieldVisitor, and each C++ field type knows how to do each job.
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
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
    virtual Json Dump(const void* field, const DumpContext& ctx) const = 0;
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

namespace detail {
bool LoadNumber(const Json& v, double& out, LoadContext& ctx);
bool LoadFloats(const Json& v, float* out, int n, LoadContext& ctx, const char* what);
Json DumpFloats(const float* in, int n);
bool LoadCurve(Curve& c, const Json& v, LoadContext& ctx);
Json DumpCurve(const Curve& c);
bool LoadQuat(Quat& q, const Json& v, LoadContext& ctx);
bool LoadColor(Color& c, const Json& v, LoadContext& ctx);
bool LoadEnum(const Json& v, int64_t& out, std::span<const EnumName> names, LoadContext& ctx);
Json DumpEnum(int64_t v, std::span<const EnumName> names);
} // namespace detail

template <class T>
struct FieldTypeOf<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>>> : FieldType {
    bool Load(void* f, const Json& v, LoadContext& ctx) const override {
        if constexpr (std::is_same_v<T, bool>) {
            if (v.is_boolean()) {
                *static_cast<T*>(f) = v.get<bool>();
                return true;
            }
            if (v.is_number()) {
                *static_cast<T*>(f) = v.get<double>() != 0;
                return true;
            }
            ctx.error = "expected true or false";
            return false;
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
    Json Dump(const void* f, const DumpContext&) const override {
        if constexpr (std::is_enum_v<T>)
            return detail::DumpEnum(static_cast<int64_t>(*static_cast<const T*>(f)), EnumNames<T>::List());
        else
            return *static_cast<const T*>(f);
    }
};

template <> struct FieldTypeOf<std::string> : FieldType {
    bool Load(void* f, const Json& v, LoadContext& ctx) const override {
        if (v.is_null()) {
            static_cast<std::string*>(f)->clear();
            return true;
        }
        if (!v.is_string()) {
            ctx.error = "expected a string";
            return false;
        }
        *static_cast<std::string*>(f) = v.get<std::string>();
        return true;
    }
    void Copy(void* d, const void* s, const CloneContext&) const override {
        *static_cast<std::string*>(d) = *static_cast<const std::string*>(s);
    }
    Json Dump(const void* f, const DumpContext&) const override {
        return *static_cast<const std::string*>(f);
    }
};

template <> struct FieldTypeOf<Vec2> : FieldType {
    bool Load(void* f, const Json& v, LoadContext& c) const override {
        return detail::LoadFloats(v, &static_cast<Vec2*>(f)->x, 2, c, "[x, y]");
    }
    void Copy(void* d, const void* s, const CloneContext&) const override {
        *static_cast<Vec2*>(d) = *static_cast<const Vec2*>(s);
    }
    Json Dump(const void* f, const DumpContext&) const override {
        return detail::DumpFloats(&static_cast<const Vec2*>(f)->x, 2);
    }
};

template <> struct FieldTypeOf<Vec3> : FieldType {
    bool Load(void* f, const Json& v, LoadContext& c) const override {
        return detail::LoadFloats(v, &static_cast<Vec3*>(f)->x, 3, c, "[x, y, z]");
    }
    void Copy(void* d, const void* s, const CloneContext&) const override {
        *static_cast<Vec3*>(d) = *static_cast<const Vec3*>(s);
    }
    Json Dump(const void* f, const DumpContext&) const override {
        return detail::DumpFloats(&static_cast<const Vec3*>(f)->x, 3);
    }
};

template <> struct FieldTypeOf<Quat> : FieldType {
    bool Load(void* f, const Json& v, LoadContext& c) const override {
        return detail::LoadQuat(*static_cast<Quat*>(f), v, c);
    }
    void Copy(void* d, const void* s, const CloneContext&) const override {
        *static_cast<Quat*>(d) = *static_cast<const Quat*>(s);
    }
    Json Dump(const void* f, const DumpContext&) const override {
        Vec3 e = static_cast<const Quat*>(f)->EulerAngles();
        return detail::DumpFloats(&e.x, 3);
    }
};

template <> struct FieldTypeOf<Color> : FieldType {
    bool Load(void* f, const Json& v, LoadContext& c) const override {
        return detail::LoadColor(*static_cast<Color*>(f), v, c);
    }
    void Copy(void* d, const void* s, const CloneContext&) const override {
        *static_cast<Color*>(d) = *static_cast<const Color*>(s);
    }
    Json Dump(const void* f, const DumpContext&) const override {
        return detail::DumpFloats(&static_cast<const Color*>(f)->r, 4);
    }
};

template <> struct FieldTypeOf<Curve> : FieldType {
    bool Load(void* f, const Json& v, LoadContext& c) const override {
        return detail::LoadCurve(*static_cast<Curve*>(f), v, c);
    }
    void Copy(void* d, const void* s, const CloneContext&) const override {
        *static_cast<Curve*>(d) = *static_cast<const Curve*>(s);
    }
    Json Dump(const void* f, const DumpContext&) const override {
        return detail::DumpCurve(*static_cast<const Curve*>(f));
    }
};

template <class E> struct FieldTypeOf<std::vector<E>> : FieldType {
    FieldTypeOf<E> element;
    bool Load(void* f, const Json& v, LoadContext& ctx) const override {
        auto& vec = *static_cast<std::vector<E>*>(f);
        if (v.is_null()) {
            vec.clear();
            return true;
        }
        if (!v.is_array()) {
            ctx.error = "expected an array";
            return false;
        }
        vec.clear();
        vec.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            if (!element.Load(&vec[i], v[i], ctx)) {
                ctx.error = "[" + std::to_string(i) + "]: " + ctx.error;
                return false;
            }
        }
        return true;
    }
    void Copy(void* d, const void* s, const CloneContext& ctx) const override {
        auto& dv = *static_cast<std::vector<E>*>(d);
        const auto& sv = *static_cast<const std::vector<E>*>(s);
        dv.resize(sv.size());
        for (size_t i = 0; i < sv.size(); ++i)
            element.Copy(&dv[i], &sv[i], ctx);
    }
    Json Dump(const void* f, const DumpContext& ctx) const override {
        Json a = Json::array();
        for (const E& e : *static_cast<const std::vector<E>*>(f))
            a.push_back(element.Dump(&e, ctx));
        return a;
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
        auto& r = *static_cast<Ref<T>*>(f);
        if (v.is_null()) {
            r.Reset();
            return true;
        }
        EngineObject* o = ctx.ResolveRef(v, Wanted());
        if (!o)
            return false;
        r = Ref<T>(static_cast<T*>(o));
        return true;
    }
    void Copy(void* d, const void* s, const CloneContext& ctx) const override {
        const auto& sr = *static_cast<const Ref<T>*>(s);
        T* target = sr.Get();
        *static_cast<Ref<T>*>(d) = target ? Ref<T>(static_cast<T*>(ctx.Map(target))) : Ref<T>();
    }
    Json Dump(const void* f, const DumpContext& ctx) const override {
        T* target = static_cast<const Ref<T>*>(f)->Get();
        return target ? ctx.Describe(target) : Json();
    }
};

// Assets by resource path; copies share the asset.
template <class A>
struct FieldTypeOf<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> : FieldType {
    bool Load(void* f, const Json& v, LoadContext& ctx) const override {
        auto& p = *static_cast<std::shared_ptr<A>*>(f);
        if (v.is_null()) {
            p.reset();
            return true;
        }
        if (!v.is_string()) {
            ctx.error = "expected a resource path";
            return false;
        }
        p = std::dynamic_pointer_cast<A>(ctx.LoadAsset(v.get<std::string>(), A::kAssetKind));
        if (!p) {
            ctx.error = "no " + std::string(A::kAssetKind) + " at \"" + v.get<std::string>() + "\"";
            return false;
        }
        return true;
    }
    void Copy(void* d, const void* s, const CloneContext&) const override {
        *static_cast<std::shared_ptr<A>*>(d) = *static_cast<const std::shared_ptr<A>*>(s);
    }
    Json Dump(const void* f, const DumpContext&) const override {
        const auto& p = *static_cast<const std::shared_ptr<A>*>(f);
        return p ? Json(p->assetPath) : Json();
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
