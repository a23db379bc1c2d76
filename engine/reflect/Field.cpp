#include "engine/reflect/Field.h"

#include <cmath>

namespace engine::detail {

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

Json DumpFloats(const float* in, int n) {
    Json a = Json::array();
    for (int i = 0; i < n; ++i)
        a.push_back(in[i]);
    return a;
}

bool LoadEnum(const Json& v, int64_t& out, std::span<const EnumName> names, LoadContext& ctx) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        for (const EnumName& n : names)
            if (s == n.name) {
                out = n.value;
                return true;
            }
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

Json DumpEnum(int64_t v, std::span<const EnumName> names) {
    for (const EnumName& n : names)
        if (n.value == v)
            return n.name;
    return v;
}

bool LoadQuat(Quat& q, const Json& v, LoadContext& ctx) {
    float f[4];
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
    std::vector<CurveKey> keys;
    for (const Json& k : v) {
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

Json DumpCurve(const Curve& c) {
    Json a = Json::array();
    for (const CurveKey& k : c.Keys())
        a.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
    return a;
}

} // namespace engine::detail
