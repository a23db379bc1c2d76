/*
 * Turns template JSON into a tree of scene objects kept in the template's own scene, from which
 * Instantiate clones copies into the current scene. Parse hands the JSON to a Builder that works
 * in two passes: the first creates objects and components and records their ids, the second loads
 * the component fields, so a reference may point to something later in the file. A nested template
 * goes through the resource store back into Parse, with the nesting depth and the oversize flag
 * shared in globals. The first failure stops the build and yields null.
 */
#include "engine/assets/Template.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/assets/ResourceStore.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"

namespace engine {

// The tree lives in a scene that belongs to this template, so m_Root is valid only as long as the
// template is.
Template::Template() : m_Storage(std::make_unique<Scene>(false)) {}
Template::~Template() = default;

namespace {

int g_Depth = 0; // nesting depth of template loads, to refuse cycles
// Set when a nested load was refused for expanding beyond Template::kMaxObjects: that load logs nothing, and
// the outermost template reports it in one line naming itself.
bool g_Oversized = false;

// Deepest nesting of "children" within one file; deeper trees are refused before they exhaust the stack.
constexpr int kMaxChildDepth = 100;

// Where a layer name resolves to a number; installed by the physics layer table.
int LayerFromJson(const Json& v, std::string& error) {
    // Only integers count as layer numbers, so 3.0 falls through to the last error. On failure the
    // result is -1 and error holds the reason.
    if (v.is_number_integer()) {
        int n = v.get<int>();
        if (n >= 0 && n <= 31)
            return n;
        error = "layer must be 0..31";
        return -1;
    }
    if (v.is_string()) {
        int n = Layers::NameToLayer(v.get<std::string>());
        if (n >= 0)
            return n;
        error = "unknown layer \"" + v.get<std::string>() + "\"";
        return -1;
    }
    error = "layer must be a number or a layer name";
    return -1;
}

// Builds one file and is used once. It is also the LoadContext passed to the field types, which
// call back into it to resolve references, load assets and report warnings, and which leave their
// failure text in error.
class Builder final : public LoadContext {
  public:
    Builder(Scene& storage, std::string file, ResourceStore* store)
        : m_Storage(storage), m_File(std::move(file)), m_Store(store) {}

    SceneObject* Build(const Json& root) {
        // Only the outermost build resets the flag; a nested one must leave it for the builder
        // that asked for the load.
        if (g_Depth == 0)
            g_Oversized = false;
        SceneObject* r = BuildObject(root, nullptr, "", 0);
        if (m_Failed)
            return nullptr;
        // Second pass: every object and component of the file now exists and its id is registered,
        // so references resolve whatever their order in the file.
        for (auto& p : m_Pending) {
            LoadFields(*p.component, *p.fields, p.location);
            if (m_Failed)
                return nullptr;
        }
        return r;
    }

    size_t ObjectCount() const { return m_Count; }

    // Accepts the id of either an object or a component. Without a component type the caller wants
    // a scene object, so a component's id yields its owner. With one, a component must be of that
    // type or derived from it, and an object is searched for such a component.
    EngineObject* ResolveRef(const Json& v, const TypeInfo* component) override {
        if (!v.is_object() || !v.contains("ref") || !v["ref"].is_string()) {
            error = "expected a reference {\"ref\": \"<id>\"}";
            return nullptr;
        }
        std::string id = v["ref"].get<std::string>();
        // The map holds only ids written in this file. Those inside a nested template belong to
        // that template's own builder, so from here only its root can be referenced, through the
        // id given where it is nested.
        auto it = m_Ids.find(id);
        if (it == m_Ids.end()) {
            error = "no object or component with id \"" + id + "\"";
            return nullptr;
        }
        EngineObject* o = it->second;
        auto* asComponent = dynamic_cast<Component*>(o);
        auto* asObject = dynamic_cast<SceneObject*>(o);
        if (!component)
            return asComponent ? asComponent->Owner() : o;
        if (asComponent) {
            if (asComponent->Type().IsA(*component))
                return asComponent;
            error = "\"" + id + "\" is a " + asComponent->Type().name + ", not a " + component->name;
            return nullptr;
        }
        if (Component* c = asObject->GetByType(*component))
            return c;
        error = "\"" + id + "\" has no " + std::string(component->name);
        return nullptr;
    }

    // Logs without failing the build; the location is the field that LoadFields is currently
    // loading.
    void Warn(const std::string& problem) override {
        LogWarning("template \"" + m_File + "\": at " + m_FieldLocation + ": " + problem);
    }

    std::shared_ptr<Asset> LoadAsset(const std::string& path, const char* kind) override {
        if (!m_Store)
            return nullptr;
        return m_Store->Load(kind, path);
    }

  private:
    // Field data waiting for the second pass. fields points into the parsed JSON, which must
    // therefore outlive Build; Parse keeps it in a local variable.
    struct Pending {
        Component* component;
        const Json* fields;
        std::string location;
    };

    // Logs only the first problem, so callers can unwind without adding follow-up messages. The
    // location is the path through the JSON, such as "/children/0/components/1/type".
    void Fail(const std::string& location, const std::string& problem) {
        if (m_Failed)
            return;
        m_Failed = true;
        LogError("template \"" + m_File + "\": at " + (location.empty() ? "/" : location) + ": " + problem);
    }

    // Counts `n` more scene objects; false (and failed) once the template would expand beyond the limit.
    bool Expand(size_t n, const std::string& location) {
        // Compares with the remaining room instead of adding first, so a huge n cannot wrap
        // around. With room for 10 objects, n = 10 passes and n = 11 fails. m_Count grows only
        // here and so stays within the limit, which keeps the subtraction from going below zero.
        if (n <= Template::kMaxObjects - m_Count) {
            m_Count += n;
            return true;
        }
        Oversized(location);
        return false;
    }

    // A nested load only flags it; the outermost template logs the one line.
    void Oversized(const std::string& location) {
        if (g_Depth > 0) {
            g_Oversized = true;
            m_Failed = true;
            return;
        }
        Fail(location, "expands to more than " + std::to_string(Template::kMaxObjects) +
                           " scene objects (nested templates included)");
    }

    void Register(const Json& j, EngineObject* o, const std::string& loc) {
        if (!j.contains("id"))
            return;
        if (!j["id"].is_string())
            return Fail(loc + "/id", "id must be a string");
        std::string id = j["id"].get<std::string>();
        // Objects and components share one set of ids, so a component cannot reuse the id of an
        // object in the same file.
        if (!m_Ids.emplace(id, o).second)
            Fail(loc + "/id", "id \"" + id + "\" is used twice");
    }

    // Applies just the members that are present. For a nested template the others keep the values
    // cloned from its root. Position, rotation and scale are relative to the parent.
    void ApplyPlacement(const Json& j, SceneObject& o, const std::string& loc) {
        Transform& t = o.GetTransform();
        if (j.contains("name")) {
            if (!j["name"].is_string())
                return Fail(loc + "/name", "name must be a string");
            o.SetName(j["name"].get<std::string>());
        }
        if (j.contains("tag")) {
            if (!j["tag"].is_string())
                return Fail(loc + "/tag", "tag must be a string");
            o.SetTag(j["tag"].get<std::string>());
        }
        if (j.contains("layer")) {
            std::string err;
            int layer = LayerFromJson(j["layer"], err);
            if (layer < 0)
                return Fail(loc + "/layer", err);
            o.SetLayer(layer);
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean())
                return Fail(loc + "/active", "active must be true or false");
            o.SetActive(j["active"].get<bool>());
        }
        // Vectors and rotations are read through the reflection field types, which explain a
        // failure in error.
        static const FieldTypeOf<Vec3> vec3;
        static const FieldTypeOf<Quat> quat;
        Vec3 v;
        Quat q;
        if (j.contains("position")) {
            if (!vec3.Load(&v, j["position"], *this))
                return Fail(loc + "/position", error);
            t.SetLocalPosition(v);
        }
        if (j.contains("rotation")) {
            if (!quat.Load(&q, j["rotation"], *this))
                return Fail(loc + "/rotation", error);
            t.SetLocalRotation(q);
        }
        if (j.contains("scale")) {
            if (!vec3.Load(&v, j["scale"], *this))
                return Fail(loc + "/scale", error);
            t.SetLocalScale(v);
        }
    }

    SceneObject* BuildObject(const Json& j, SceneObject* parent, const std::string& loc, int depth) {
        // The root is level 0, so level 100 is still accepted and 101 refused. A nested template
        // starts again at 0 in its own builder.
        if (depth > kMaxChildDepth) {
            Fail(loc, "children nest deeper than " + std::to_string(kMaxChildDepth) + " levels");
            return nullptr;
        }
        if (!j.is_object()) {
            Fail(loc, "expected an object");
            return nullptr;
        }
        static const char* known[] = {"name",     "id",    "tag",        "layer",    "active",   "position",
                                      "rotation", "scale", "components", "children", "template", "overrides"};
        // Unknown members are errors so that a misspelling such as "postion" is reported instead
        // of silently ignored.
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::find_if(std::begin(known), std::end(known),
                             [&](const char* k) { return it.key() == k; }) == std::end(known)) {
                Fail(loc + "/" + it.key(), "unknown member \"" + it.key() + "\"");
                return nullptr;
            }
        SceneObject* o = nullptr;
        if (j.contains("template")) {
            if (!j["template"].is_string()) {
                Fail(loc + "/template", "template must be a resource path");
                return nullptr;
            }
            std::string path = j["template"].get<std::string>();
            std::shared_ptr<Template> nested;
            // The outermost file runs at depth 0 and each nested load adds one, so depth 16 may
            // still nest and 17 may not. A template that contains itself is not in the store's
            // cache until its load finishes, so it would be parsed again at each level without
            // this limit.
            if (g_Depth > 16) {
                Fail(loc + "/template", "templates nest too deep (a template that contains itself?)");
                return nullptr;
            }
            if (m_Store) {
                ++g_Depth;
                nested = m_Store->LoadTemplate(path);
                --g_Depth;
            }
            // The nested load failed silently because of its size. The flag is cleared and
            // Oversized decides anew at this level: still nested, it sets the flag again for the
            // next builder up; at depth 0 it logs the one message.
            if (!nested && g_Oversized) {
                g_Oversized = false;
                Oversized(loc + "/template");
                return nullptr;
            }
            if (!nested) {
                Fail(loc + "/template", "no template at \"" + path + "\"");
                return nullptr;
            }
            // Counts the whole nested tree before cloning it, so an oversized copy is never made.
            // A template of 40 objects used three times adds 120.
            if (!Expand(nested->ObjectCount(), loc + "/template"))
                return nullptr;
            o = m_Storage.Clone(*nested->Root(), parent);
            // Held until this file is built, so that further copies come from the store's cache.
            m_Nested.push_back(std::move(nested));
            if (j.contains("overrides")) {
                const Json& ov = j["overrides"];
                if (!ov.is_object()) {
                    Fail(loc + "/overrides", "overrides must be an object of component class -> fields");
                    return nullptr;
                }
                // Overrides reach only components on the nested template's root, and they are
                // written to the clone, so the template held by the store stays unchanged for its
                // other users.
                for (auto it = ov.begin(); it != ov.end(); ++it) {
                    const TypeInfo* type = TypeRegistry::Find(it.key());
                    Component* c = type ? o->GetByType(*type) : nullptr;
                    if (!c) {
                        Fail(loc + "/overrides/" + it.key(), "the nested template's root has no " + it.key());
                        return nullptr;
                    }
                    m_Pending.push_back({c, &it.value(), loc + "/overrides/" + it.key()});
                }
            }
        } else {
            if (j.contains("overrides")) {
                Fail(loc + "/overrides", "overrides only apply to a nested template");
                return nullptr;
            }
            if (!Expand(1, loc))
                return nullptr;
            o = m_Storage.CreateObject("", parent);
            if (j.contains("components")) {
                const Json& cs = j["components"];
                if (!cs.is_array()) {
                    Fail(loc + "/components", "components must be an array");
                    return nullptr;
                }
                for (size_t i = 0; i < cs.size(); ++i) {
                    std::string cl = loc + "/components/" + std::to_string(i);
                    const Json& cj = cs[i];
                    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                        Fail(cl, "a component needs a \"type\" naming its class");
                        return nullptr;
                    }
                    std::string typeName = cj["type"].get<std::string>();
                    const TypeInfo* type = TypeRegistry::Find(typeName);
                    // A registered type without a create function cannot be added to an object, so
                    // it is reported like an unknown one.
                    if (!type || !type->create) {
                        Fail(cl + "/type", "unknown component class \"" + typeName + "\"");
                        return nullptr;
                    }
                    Component* c = o->AddByType(*type);
                    Register(cj, c, cl);
                    // Only queued here: a field may refer to an id that has not been read yet.
                    m_Pending.push_back({c, &cj, cl});
                }
            }
        }
        ApplyPlacement(j, *o, loc);
        Register(j, o, loc);
        // ApplyPlacement and Register return nothing and report through m_Failed, so this check
        // covers both, as well as the component ids registered above.
        if (m_Failed)
            return nullptr;
        if (j.contains("children")) {
            const Json& ch = j["children"];
            if (!ch.is_array()) {
                Fail(loc + "/children", "children must be an array");
                return nullptr;
            }
            // Children of a nested template's object are added to the clone beside those it
            // brought along.
            for (size_t i = 0; i < ch.size(); ++i)
                if (!BuildObject(ch[i], o, loc + "/children/" + std::to_string(i), depth + 1))
                    return nullptr;
        }
        return o;
    }

    // Lets the component list its fields by name, address and type, then loads each JSON member
    // straight into the matching address. Fields the JSON does not mention keep their present
    // value: the one the component was created with or, for an override, the one from the nested
    // template.
    void LoadFields(Component& c, const Json& fields, const std::string& loc) {
        struct Collect final : FieldVisitor {
            std::map<std::string, std::pair<void*, const FieldType*>, std::less<>> f;
            void Visit(const char* name, void* a, const FieldType& t) override { f[name] = {a, &t}; }
        } collect;
        c.Reflect(collect);
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            // These two sit in the same JSON object as the fields but were already used when the
            // component was created.
            if (it.key() == "type" || it.key() == "id")
                continue;
            auto f = collect.f.find(it.key());
            if (f == collect.f.end()) {
                Fail(loc + "/" + it.key(),
                     std::string("unknown field \"") + it.key() + "\" of " + c.Type().name);
                return;
            }
            // Cleared so that text from an earlier load cannot show up in this field's message.
            error.clear();
            m_FieldLocation = loc + "/" + it.key();
            if (!f->second.second->Load(f->second.first, it.value(), *this)) {
                Fail(loc + "/" + it.key(), error);
                return;
            }
        }
    }

    Scene& m_Storage;
    std::string m_File;
    std::string m_FieldLocation;
    ResourceStore* m_Store;
    std::map<std::string, EngineObject*> m_Ids;
    std::vector<Pending> m_Pending;
    std::vector<std::shared_ptr<Template>> m_Nested;
    size_t m_Count = 0; // scene objects built so far, nested templates counted in full
    bool m_Failed = false;
};

std::string LineAndColumn(std::string_view text, size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else
            ++col;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

} // namespace

std::shared_ptr<Template> Template::Parse(std::string_view text, const std::string& fileLabel,
                                          ResourceStore* store) {
    Json j;
    try {
        j = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        // The library's text gives its own position before "syntax error"; cutting there avoids
        // stating it twice. Its byte position counts from 1, hence the subtraction below.
        auto colon = what.find("syntax error");
        LogError("template \"" + fileLabel + "\": at " + LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0) +
                 ": not valid JSON (" + (colon != std::string::npos ? what.substr(colon) : what) + ")");
        return nullptr;
    } catch (const Json::exception& e) {
        // A number beyond the range of a double, for one.
        std::string what = e.what();
        // Drops the library's bracketed exception id, which ends in "] ". These exceptions carry
        // no byte position, so no line is given.
        auto detail = what.find("] ");
        LogError("template \"" + fileLabel + "\": not valid JSON (" +
                 (detail != std::string::npos ? what.substr(detail + 2) : what) + ")");
        return nullptr;
    }
    auto t = std::make_shared<Template>();
    Builder b(*t->m_Storage, fileLabel, store);
    t->m_Root = b.Build(j);
    // A half-built tree is never handed out: dropping t here destroys its scene and everything
    // built in it.
    if (!t->m_Root)
        return nullptr;
    t->m_ObjectCount = b.ObjectCount();
    return t;
}

// Clones the tree into the current scene. A null template is accepted and gives null, as does
// having no current scene, so the result of a failed load can be passed in directly.
SceneObject* Instantiate(const std::shared_ptr<Template>& t, const CloneOptions& options) {
    Scene* s = Scene::Current();
    if (!t || !t->Root() || !s)
        return nullptr;
    return s->Clone(*t->Root(), options);
}

} // namespace engine
