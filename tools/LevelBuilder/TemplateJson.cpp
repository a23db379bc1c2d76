#include "tools/LevelBuilder/TemplateJson.h"

namespace levelbuilder::detail {

Json Object(const std::string& name) {
    return Json{{"name", name}};
}
Json& Components(Json& o) {
    if (!o.contains("components"))
        o["components"] = Json::array();
    return o["components"];
}
Json& Children(Json& o) {
    if (!o.contains("children"))
        o["children"] = Json::array();
    return o["children"];
}
void Add(Json& o, Json component) {
    Components(o).push_back(std::move(component));
}
void AddChild(Json& o, Json child) {
    Children(o).push_back(std::move(child));
}

// Engine components, each written in one place so their stored field names are kept together.
Json Comp(const char* type) {
    return Json{{"type", type}};
}
void Visual(Json& o, const char* primitive, const std::string& material) {
    Json f = Comp("MeshFilter");
    f["mesh"] = std::string("primitive:") + primitive;
    Add(o, f);
    Json r = Comp("MeshRenderer");
    r["material"] = MaterialPath(material);
    Add(o, r);
}
Json Box(double sx, double sy, double sz, bool trigger, double cx, double cy, double cz) {
    Json c = Comp("BoxCollider");
    c["isTrigger"] = trigger;
    if (cx != 0 || cy != 0 || cz != 0)
        c["center"] = V3(cx, cy, cz);
    c["size"] = V3(sx, sy, sz);
    return c;
}
Json Body(double mass, bool kinematic) {
    Json b = Comp("RigidBody");
    b["mass"] = Round(mass);
    b["isKinematic"] = kinematic;
    return b;
}
// A particle emitter: a burst at the start of each cycle plus an optional steady rate.
Json Particles(const char* color, double size, double speed, double lifetime, int burst, double rate,
               bool loop) {
    Json p = Comp("ParticleSystem");
    p["material"] = MaterialPath("Particle");
    p["playOnAwake"] = true;
    p["loop"] = loop;
    p["duration"] = loop ? 1.0 : Round(lifetime);
    p["burstCount"] = burst;
    p["rate"] = Round(rate);
    p["lifetime"] = Round(lifetime);
    p["speed"] = Round(speed);
    p["startSize"] = Round(size);
    p["startColor"] = color;
    p["endColor"] = std::string(color) + "00";
    p["gravity"] = loop ? 0.0 : 4.0;
    return p;
}

// A static box with a mesh, placed by centre and size (scale carries the size; the collider is unit).
Json SolidBox(const std::string& name, double cx, double cy, double cz, double sx, double sy, double sz,
              const std::string& material, bool collider) {
    Json o = Object(name);
    o["position"] = V3(cx, cy, cz);
    o["scale"] = V3(sx, sy, sz);
    Visual(o, "Cube", material);
    if (collider)
        Add(o, Box(1, 1, 1, false));
    return o;
}
// An invisible trigger volume placed by centre and size.
Json TriggerBox(const std::string& name, double cx, double cy, double cz, double sx, double sy, double sz) {
    Json o = Object(name);
    o["position"] = V3(cx, cy, cz);
    Add(o, Box(sx, sy, sz, true));
    return o;
}

// Writes a template with one scene object per line, so that diffs of generated files stay readable.
static void WriteNode(const Json& o, int indent, std::string& out) {
    std::string pad(static_cast<size_t>(indent), ' ');
    out += pad + "{";
    bool first = true;
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (it.key() == "children")
            continue;
        if (!first)
            out += ", ";
        first = false;
        out += Json(it.key()).dump() + ": " + it.value().dump();
    }
    if (o.contains("children") && !o["children"].empty()) {
        if (!first)
            out += ",";
        out += "\n" + pad + " \"children\": [\n";
        const Json& ch = o["children"];
        for (size_t i = 0; i < ch.size(); ++i) {
            WriteNode(ch[i], indent + 2, out);
            out += i + 1 < ch.size() ? ",\n" : "\n";
        }
        out += pad + " ]";
    }
    out += "}";
}
std::string WriteTemplate(const Json& root) {
    std::string out;
    WriteNode(root, 0, out);
    out += "\n";
    return out;
}

} // namespace levelbuilder::detail
