/*
 * Writes a scene object and its subtree as JSON, by recursion. Components hand their fields to a
 * visitor through Reflect, and each field's type writes its value into the member named after the
 * field. References go through the describer, which turns a target into a path, since the dump
 * writes no ids.
 */
#include "engine/assets/SceneDump.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {
std::string PathOf(const SceneObject& o) {
    std::string p = o.Name();
    // The walk goes up to the topmost parent, so paths start there even when DumpTree was given an
    // object deeper in the tree.
    for (SceneObject* a = o.Parent(); a; a = a->Parent())
        p = a->Name() + "/" + p;
    return p;
}

struct Describer final : DumpContext {
    Json Describe(const EngineObject* o) const override {
        if (auto* so = dynamic_cast<const SceneObject*>(o))
            return Json{{"ref", PathOf(*so)}};
        if (auto* c = dynamic_cast<const Component*>(o))
            return Json{{"ref", PathOf(*c->Owner()) + "#" + c->Type().name}};
        // A null reference fails both casts and ends here as JSON null.
        return Json();
    }
};

struct DumpFields final : FieldVisitor {
    Json& out;
    const DumpContext& ctx;
    DumpFields(Json& o, const DumpContext& c) : out(o), ctx(c) {}
    void Visit(const char* name, void* f, const FieldType& t) override { t.Dump(f, ctx, out[name]); }
};
} // namespace

Json DumpTree(const SceneObject& root) {
    Describer ctx;
    Json j;
    j["name"] = root.Name();
    j["tag"] = root.Tag();
    j["layer"] = root.Layer();
    j["active"] = root.ActiveSelf();
    const Transform& t = root.GetTransform();
    Vec3 p = t.LocalPosition(), e = t.LocalEulerAngles(), s = t.LocalScale();
    j["position"] = {p.x, p.y, p.z};
    j["rotation"] = {e.x, e.y, e.z};
    j["scale"] = {s.x, s.y, s.z};
    Json comps = Json::array();
    for (auto& c : root.Components()) {
        Json cj;
        cj["type"] = c->Type().name;
        DumpFields v(cj, ctx);
        c->Reflect(v);
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    // Starting from an array makes a leaf write [] instead of null.
    Json children = Json::array();
    for (Transform* ch : t.Children())
        children.push_back(DumpTree(ch->Owner()));
    j["children"] = std::move(children);
    return j;
}

} // namespace engine
