/*
 * Converts between JSON values and field values in both directions. The FieldTypeOf methods cast
 * the untyped field pointer and hand over to the helpers in `detail`, where the compound loaders
 * for vectors, rotations, colours and curves all build on LoadFloats and that on LoadNumber. A
 * loader returns false when the value does not fit, and the message travels in the context's
 * `error`, to which array loading adds the position. Several loaders accept more forms than the
 * dumpers write.
 */
#include "engine/reflect/Field.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {
namespace detail {

// Booleans count as 1 and 0. On a non-finite number `out` has already been assigned, so callers
// must use it only when this returns true.
bool LoadNumber(const Json& v, double& out, LoadContext& ctx) {
    if (v.is_number()) {
        out = v.get<double>();
        if (!std::isfinite(out)) {
            ctx.error = "number is not finite";
            return false;
        }
        return true;
    }
    if (v.is_boolean()) {
        out = v.get<bool>() ? 1 : 0;
        return true;
    }
    ctx.error = "expected a number";
    return false;
}

// `out` must have room for `n` floats, and `what` names the expected form in the message. Elements
// are stored as they are read: [1, 2, "a"] with `n` 3 writes 1 and 2 before it fails.
bool LoadFloats(const Json& v, float* out, int n, LoadContext& ctx, const char* what) {
    if (!v.is_array() || static_cast<int>(v.size()) != n) {
        ctx.error = std::string("expected ") + what;
        return false;
    }
    for (int i = 0; i < n; ++i) {
        double d;
        if (!LoadNumber(v[i], d, ctx))
            return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

bool LoadBool(const Json& v, bool& out, LoadContext& ctx) {
    if (v.is_boolean()) {
        out = v.get<bool>();
        return true;
    }
    if (v.is_number()) {
        // Any number except zero is true, so 0.5 is true as well.
        out = v.get<double>() != 0;
        return true;
    }
    ctx.error = "expected true or false";
    return false;
}

Json DumpFloats(const float* in, int n) {
    Json a = Json::array();
    for (int i = 0; i < n; ++i)
        a.push_back(in[i]);
    return a;
}

// Accepts a name, matched exactly, or a number. A number is not checked against `names` and loses
// its fraction, so 2.9 becomes 2.
bool LoadEnum(const Json& v, int64_t& out, std::span<const EnumName> names, LoadContext& ctx) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        for (const EnumName& n : names)
            if (s == n.name) {
                out = n.value;
                return true;
            }
        // An unknown name fails with the list of valid ones, so the author of the data can correct
        // it from the message.
        std::string known;
        for (const EnumName& n : names)
            known += std::string(known.empty() ? "" : ", ") + n.name;
        ctx.error = "unknown value \"" + s + "\"" + (known.empty() ? "" : " (one of " + known + ")");
        return false;
    }
    double d;
    if (!LoadNumber(v, d, ctx))
        return false;
    out = static_cast<int64_t>(d);
    return true;
}

// Where two names share a value, the first in the list is written. A value without a name is
// written as a number, which LoadEnum takes back.
void DumpEnum(int64_t v, std::span<const EnumName> names, Json& out) {
    for (const EnumName& n : names)
        if (n.value == v) {
            out = n.name;
            return;
        }
    out = v;
}

void DumpFloats(const float* in, int n, Json& out) {
    out = DumpFloats(in, n);
}

void DumpInteger(int64_t value, Json& out) {
    out = value;
}

// Separate from DumpInteger because a value above the int64_t maximum would come out negative
// through the signed type.
void DumpUnsigned(uint64_t value, Json& out) {
    out = value;
}

void DumpReal(double value, Json& out) {
    out = value;
}

void DumpBool(bool value, Json& out) {
    out = value;
}

// The caller's container is reached only through the two callbacks. It is resized before any
// element loads, so after a failure it has the new size with just the elements before the bad one
// loaded. Null means an empty array.
bool LoadArray(const Json& v, LoadContext& ctx, const std::function<void(size_t)>& resize,
               const std::function<bool(size_t, const Json&)>& element) {
    if (v.is_null()) {
        resize(0);
        return true;
    }
    if (!v.is_array()) {
        ctx.error = "expected an array";
        return false;
    }
    resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        if (!element(i, v[i])) {
            // Each level puts its index in front, so a bad number at index 0 inside element 2
            // reads "[2]: [0]: expected a number".
            ctx.error = "[" + std::to_string(i) + "]: " + ctx.error;
            return false;
        }
    }
    return true;
}

void DumpArray(size_t count, const std::function<void(size_t, Json&)>& element, Json& out) {
    out = Json::array();
    for (size_t i = 0; i < count; ++i) {
        Json e;
        element(i, e);
        out.push_back(std::move(e));
    }
}

// Null is a valid empty reference, so success with a null `out` differs from failure, where a
// reference was given but did not resolve. No message is set here in that case.
bool LoadRef(const Json& v, LoadContext& ctx, const TypeInfo* wanted, EngineObject*& out) {
    out = nullptr;
    if (v.is_null())
        return true;
    out = ctx.ResolveRef(v, wanted);
    return out != nullptr;
}

void DumpRef(const EngineObject* target, const DumpContext& ctx, Json& out) {
    out = target ? ctx.Describe(target) : Json();
}

// `accept` stores the asset and tells whether it fits the field. For a null value its answer is
// ignored, since clearing the field counts as success.
bool LoadAsset(const Json& v, LoadContext& ctx, const char* kind,
               const std::function<bool(std::shared_ptr<Asset>)>& accept) {
    if (v.is_null()) {
        accept(nullptr);
        return true;
    }
    if (!v.is_string()) {
        ctx.error = "expected a resource path";
        return false;
    }
    if (!accept(ctx.LoadAsset(v.get<std::string>(), kind))) {
        // Wrapped in a string_view to compare the text; two `const char*` would compare as
        // addresses.
        if (std::string_view(kind) == "sprite") {
            // A missing picture leaves its image a plain tinted rectangle rather than losing the template.
            ctx.Warn("no sprite at \"" + v.get<std::string>() + "\"; drawn as a plain rectangle");
            return true;
        }
        ctx.error = "no " + std::string(kind) + " at \"" + v.get<std::string>() + "\"";
        return false;
    }
    return true;
}

void DumpAsset(const Asset* asset, Json& out) {
    out = asset ? Json(asset->assetPath) : Json();
}

bool LoadQuat(Quat& q, const Json& v, LoadContext& ctx) {
    float f[4];
    // The length picks the form: four numbers are a quaternion, normalised because hand-written
    // components seldom have unit length; everything else must be three Euler angles.
    if (v.is_array() && v.size() == 4) {
        if (!LoadFloats(v, f, 4, ctx, "[x, y, z, w]"))
            return false;
        q = Quat{f[0], f[1], f[2], f[3]}.Normalized();
        return true;
    }
    if (!LoadFloats(v, f, 3, ctx, "Euler angles [x, y, z] in degrees"))
        return false;
    q = Quat::Euler(f[0], f[1], f[2]);
    return true;
}

bool LoadColor(Color& c, const Json& v, LoadContext& ctx) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        c = Color::FromHex(s.c_str());
        return true;
    }
    // Alpha starts at 1, so [1, 0, 0] gives an opaque red. An array of any length but three goes
    // to the four-number check, which rejects a wrong length.
    float f[4] = {0, 0, 0, 1};
    if (v.is_array() && v.size() == 3) {
        if (!LoadFloats(v, f, 3, ctx, "[r, g, b]"))
            return false;
    } else if (!LoadFloats(v, f, 4, ctx, "[r, g, b, a] or \"#rrggbb\""))
        return false;
    c = {f[0], f[1], f[2], f[3]};
    return true;
}

bool LoadCurve(Curve& c, const Json& v, LoadContext& ctx) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s == "easeInOut") {
            c = Curve::EaseInOut();
            return true;
        }
        if (s == "linear") {
            c = Curve::Linear();
            return true;
        }
        ctx.error = "unknown curve \"" + s + "\" (easeInOut, linear or a list of keys)";
        return false;
    }
    if (!v.is_array() || v.empty()) {
        ctx.error = "expected a list of curve keys [time, value, inTangent, outTangent]";
        return false;
    }
    // Collected apart from `c`, so a bad key leaves the existing curve unchanged.
    std::vector<CurveKey> keys;
    for (const Json& k : v) {
        // Tangents start at zero, so the short key [1, 5] means time 1 and value 5 with flat
        // tangents.
        float f[4] = {0, 0, 0, 0};
        if (k.is_array() && k.size() == 2) {
            if (!LoadFloats(k, f, 2, ctx, "[time, value]"))
                return false;
        } else if (!LoadFloats(k, f, 4, ctx, "[time, value, inTangent, outTangent]"))
            return false;
        keys.push_back({f[0], f[1], f[2], f[3]});
    }
    c = Curve(std::move(keys));
    return true;
}

// Writes the full four-number form for every key, so a curve loaded as "linear" comes back as a
// list of keys, not as the name.
Json DumpCurve(const Curve& c) {
    Json a = Json::array();
    for (const CurveKey& k : c.Keys())
        a.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
    return a;
}

} // namespace detail

bool FieldTypeOf<std::string>::Load(void* f, const Json& v, LoadContext& ctx) const {
    // Null reads as an empty string; Dump then writes "" rather than null.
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
void FieldTypeOf<std::string>::Dump(const void* f, const DumpContext&, Json& out) const {
    out = *static_cast<const std::string*>(f);
}

bool FieldTypeOf<Vec2>::Load(void* f, const Json& v, LoadContext& c) const {
    // Hands over the address of `x` as an array, which relies on the components lying next to each
    // other in declaration order; Vec3 and the dumpers do the same.
    return detail::LoadFloats(v, &static_cast<Vec2*>(f)->x, 2, c, "[x, y]");
}
void FieldTypeOf<Vec2>::Dump(const void* f, const DumpContext&, Json& out) const {
    out = detail::DumpFloats(&static_cast<const Vec2*>(f)->x, 2);
}

bool FieldTypeOf<Vec3>::Load(void* f, const Json& v, LoadContext& c) const {
    return detail::LoadFloats(v, &static_cast<Vec3*>(f)->x, 3, c, "[x, y, z]");
}
void FieldTypeOf<Vec3>::Dump(const void* f, const DumpContext&, Json& out) const {
    out = detail::DumpFloats(&static_cast<const Vec3*>(f)->x, 3);
}

bool FieldTypeOf<Quat>::Load(void* f, const Json& v, LoadContext& c) const {
    return detail::LoadQuat(*static_cast<Quat*>(f), v, c);
}
void FieldTypeOf<Quat>::Dump(const void* f, const DumpContext&, Json& out) const {
    // Written as three angles, which LoadQuat tells from a quaternion by the length. A field
    // loaded from four numbers is therefore saved in the Euler form.
    Vec3 e = static_cast<const Quat*>(f)->EulerAngles();
    out = detail::DumpFloats(&e.x, 3);
}

bool FieldTypeOf<Color>::Load(void* f, const Json& v, LoadContext& c) const {
    return detail::LoadColor(*static_cast<Color*>(f), v, c);
}
void FieldTypeOf<Color>::Dump(const void* f, const DumpContext&, Json& out) const {
    out = detail::DumpFloats(&static_cast<const Color*>(f)->r, 4);
}

bool FieldTypeOf<Curve>::Load(void* f, const Json& v, LoadContext& c) const {
    return detail::LoadCurve(*static_cast<Curve*>(f), v, c);
}
void FieldTypeOf<Curve>::Dump(const void* f, const DumpContext&, Json& out) const {
    out = detail::DumpCurve(*static_cast<const Curve*>(f));
}

} // namespace engine
