#include "engine/core/Scene.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

namespace {
// The live scenes, newest last: the newest is the current one. A scene may end before a newer one (a
// scene replaced while its successor is being built), so each removes itself wherever it stands.
std::vector<Scene*>& LiveScenes() {
    static std::vector<Scene*> scenes;
    return scenes;
}
} // namespace

void ReportOutOfMemory(const std::string& what) {
    LogError("out of memory while " + what + ": ending the run");
    if (Scene* s = Scene::Current())
        s->RequestQuit(1);
}

void ReportHookException(Component& c, const char* hook) {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory(std::string("running ") + c.Type().name + "." + hook + " on \"" + c.Name() + "\"");
    } catch (const std::exception& e) {
        LogError(std::string(c.Type().name) + "." + hook + " on \"" + c.Name() + "\" failed: " + e.what());
    } catch (...) {
        LogError(std::string(c.Type().name) + "." + hook + " on \"" + c.Name() + "\" failed");
    }
}

Scene::Scene(bool live) : m_Live(live) {
    if (m_Live)
        LiveScenes().push_back(this);
}

Scene::~Scene() {
    // Teardown never throws out of here: should memory run out on the way, one line says so and the objects
    // left are freed below without their hooks.
    try {
        auto roots = m_Roots;
        for (SceneObject* r : roots)
            DestroyTreeNow(*r);
    } catch (const std::exception& e) {
        try {
            LogError(std::string("scene teardown failed (") + e.what() +
                     "); the rest is freed without its hooks");
        } catch (...) {
        }
    }
    for (auto& e : m_Routines)
        if (e.h)
            e.h.destroy();
    m_Routines.clear();
    m_DeadObjects.clear();
    m_DeadComponents.clear();
    m_Objects.clear();
    m_SystemLookups.clear();
    m_SystemList.reset();
    m_Systems.clear();
    m_SystemLookups.clear();
    std::vector<Scene*>& live = LiveScenes();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

Scene* Scene::Current() {
    const std::vector<Scene*>& live = LiveScenes();
    return live.empty() ? nullptr : live.back();
}

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) {
    auto o = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* raw = o.get();
    // The object's position in m_Objects, which lets DestroyTreeNow find the owning pointer
    // without a search.
    raw->m_SceneIndex = m_Objects.size();
    m_Objects.push_back(std::move(o));
    if (parent) {
        parent->m_Transform.m_Children.push_back(&raw->m_Transform);
        raw->m_Transform.m_Parent = &parent->m_Transform;
    } else {
        m_Roots.push_back(raw);
    }
    // Comes after linking, since the result depends on the parent.
    RefreshActivation(*raw);
    return raw;
}

// ---- activation -------------------------------------------------------------------------------------------

void Scene::RefreshActivation(SceneObject& o) {
    // An object is active when it is switched on itself, its parent is active and it is not being
    // destroyed. A root counts as having an active parent unless it is detached, as a clone is
    // while it is being built.
    SceneObject* parent = o.Parent();
    bool parentActive = parent ? parent->m_ActiveInHierarchy : !o.m_Detached;
    bool should = o.m_ActiveSelf && parentActive && !o.m_Destroying;
    if (should == o.m_ActiveInHierarchy)
        return;
    o.m_ActiveInHierarchy = should;
    if (m_Live) {
        // Indexed, with the size read again each time, because a hook may add components to this
        // object.
        for (size_t i = 0; i < o.m_Components.size(); ++i) {
            if (o.m_ActiveInHierarchy != should)
                return; // a hook changed it again; that call did the rest
            Component& c = *o.m_Components[i];
            if (should)
                ActivateComponent(c);
            else {
                // The object is already marked inactive here, so StartRoutine refuses a routine
                // that OnDisabled tries to start.
                DeactivateComponent(c);
                StopRoutinesOf(c);
            }
        }
    }
    // A copy, because hooks may reparent or destroy children. A child destroyed meanwhile is still
    // in memory and simply works out as inactive.
    auto children = o.m_Transform.m_Children;
    for (Transform* t : children) {
        if (o.m_ActiveInHierarchy != should)
            return;
        RefreshActivation(t->Owner());
    }
}

void Scene::ActivateComponent(Component& c) {
    if (c.m_Destroying)
        return;
    if (!c.m_Created) {
        // Set before the call, so that an OnCreate that switches its object off and on again does
        // not run a second time.
        c.m_Created = true;
        GuardedCall(c, "OnCreate", [&] { c.OnCreate(); });
        if (c.m_Destroying || !c.m_Object->m_ActiveInHierarchy)
            return;
    }
    // The m_Live test covers an OnCreate that already brought the component live through a nested
    // activation.
    if (c.m_Enabled && !c.m_Live)
        GoLive(c);
}

void Scene::GoLive(Component& c) {
    // Set before OnEnabled so that a hook that disables its own component goes through
    // DeactivateComponent as usual; the check after the call then stops here.
    c.m_Live = true;
    GuardedCall(c, "OnEnabled", [&] { c.OnEnabled(); });
    if (!c.m_Live || c.m_Destroying)
        return;
    // The first time live goes through the start queue, so OnFirstFrame comes before any frame
    // hook. If OnEnabled turned the component off and on again it may be queued twice;
    // DrainStartQueue skips the second entry because m_Started is set by then.
    if (!c.m_Started)
        m_StartQueue.emplace_back(&c);
    else
        AddToLists(c);
}

void Scene::DeactivateComponent(Component& c) {
    if (!c.m_Live)
        return;
    c.m_Live = false;
    // Leaves the lists before OnDisabled runs, so no list still holds the component even if that
    // hook throws.
    RemoveFromLists(c);
    GuardedCall(c, "OnDisabled", [&] { c.OnDisabled(); });
}

void Scene::AddToLists(Component& c) {
    unsigned hooks = c.Type().hooks;
    static const unsigned bits[3] = {kHookFrame, kHookAfterFrame, kHookPhysicsStep};
    for (int l = 0; l < 3; ++l) {
        if (!(hooks & bits[l]) || c.m_ListIndex[l] >= 0)
            continue;
        if (l == kListFrame) {
            c.m_FrameOrder = ++m_FrameOrderNext;
            if (c.m_FrameAsleep)
                continue;
        }
        c.m_ListIndex[l] = static_cast<int>(m_Lists[l].size());
        m_Lists[l].push_back(&c);
    }
}

void Scene::RemoveFromList(Component& c, int l) {
    if (c.m_ListIndex[l] < 0)
        return;
    m_Lists[l][c.m_ListIndex[l]] = nullptr;
    c.m_ListIndex[l] = -1;
    m_ListsDirty = true;
}

void Scene::RemoveFromLists(Component& c) {
    for (int l = 0; l < 3; ++l)
        RemoveFromList(c, l);
}

void Scene::SleepFrameHook(Component& c) {
    if (c.m_FrameAsleep)
        return;
    c.m_FrameAsleep = true;
    RemoveFromList(c, kListFrame);
}

void Scene::WakeFrameHook(Component& c) {
    if (!c.m_FrameAsleep)
        return;
    c.m_FrameAsleep = false;
    // One not yet started or not live is added when it goes live or starts, as any other.
    if (c.m_Live && c.m_Started && !c.m_Destroying)
        m_FrameWakes.emplace_back(&c);
}

void Scene::MergeFrameWakes() {
    if (m_FrameWakes.empty())
        return;
    std::vector<Component*> woken;
    woken.reserve(m_FrameWakes.size());
    for (const auto& r : m_FrameWakes)
        if (Component* c = r.Get(); c && c->m_Live && !c->m_Destroying && !c->m_FrameAsleep &&
                                    c->m_ListIndex[kListFrame] < 0 && (c->Type().hooks & kHookFrame))
            woken.push_back(c);
    m_FrameWakes.clear();
    if (woken.empty())
        return;
    CompactLists();
    const auto earlier = [](const Component* a, const Component* b) {
        return a->m_FrameOrder < b->m_FrameOrder;
    };
    std::sort(woken.begin(), woken.end(), earlier);
    woken.erase(std::unique(woken.begin(), woken.end()), woken.end());
    auto& list = m_Lists[kListFrame];
    std::vector<Component*> merged;
    merged.reserve(list.size() + woken.size());
    std::merge(list.begin(), list.end(), woken.begin(), woken.end(), std::back_inserter(merged), earlier);
    list = std::move(merged);
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->m_ListIndex[kListFrame] = static_cast<int>(i);
}

// Closes the holes while keeping the order: [A, null, B] becomes [A, B] and B's index goes from 2
// to 1. It must not run while a list is being walked, since entries would shift under the loop.
void Scene::CompactLists() {
    if (!m_ListsDirty)
        return;
    m_ListsDirty = false;
    for (int l = 0; l < 3; ++l) {
        auto& v = m_Lists[l];
        size_t w = 0;
        for (size_t r = 0; r < v.size(); ++r) {
            if (!v[r])
                continue;
            v[r]->m_ListIndex[l] = static_cast<int>(w);
            v[w++] = v[r];
        }
        v.resize(w);
    }
}

void Scene::CountComponent(const Component& c, int delta) {
    ++m_ComponentRoster;
    for (const TypeInfo* t = &c.Type(); t; t = t->base) {
        const auto i = static_cast<size_t>(t->index);
        if (i >= m_TypeCounts.size())
            m_TypeCounts.resize(i + 1, 0);
        m_TypeCounts[i] += delta;
    }
}

// Repeats until the queue stays empty, because an OnFirstFrame may activate further components,
// and those start in the same drain.
void Scene::DrainStartQueue() {
    while (!m_StartQueue.empty()) {
        auto queue = std::move(m_StartQueue);
        m_StartQueue.clear();
        for (auto& r : queue) {
            Component* c = r.Get();
            // A component disabled while waiting is dropped here with m_Started still false, so
            // its next GoLive queues it again.
            if (!c || !c->m_Live || c->m_Started || c->m_Destroying)
                continue;
            c->m_Started = true;
            GuardedCall(*c, "OnFirstFrame", [&] { c->OnFirstFrame(); });
            // If OnFirstFrame disabled the component it stays out of the lists; a later GoLive
            // adds it directly because it has started.
            if (c->m_Live && !c->m_Destroying)
                AddToLists(*c);
        }
    }
}

namespace {
template <int L> void CallHook(Component* c) {
    if constexpr (L == 0)
        c->OnFrame();
    else if constexpr (L == 1)
        c->OnAfterFrame();
    else
        c->OnPhysicsStep();
}

template <int L> void RunHookList(std::vector<Component*>& v) {
    static const char* names[3] = {"OnFrame", "OnAfterFrame", "OnPhysicsStep"};
    // The count is fixed up front, so a component listed during the pass waits for the next one.
    // Access is by index because adding to the list may reallocate it.
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = v[i];
        if (!c)
            continue;
        try {
            CallHook<L>(c);
        } catch (...) {
            // The exception is reported here, so one failing hook does not keep the remaining
            // components from running.
            ReportHookException(*c, names[L]);
        }
    }
}
} // namespace

void Scene::RunList(HookList list) {
    switch (list) {
    case kListFrame:
        RunHookList<kListFrame>(m_Lists[list]);
        break;
    case kListAfterFrame:
        RunHookList<kListAfterFrame>(m_Lists[list]);
        break;
    case kListPhysics:
        RunHookList<kListPhysics>(m_Lists[list]);
        break;
    }
}

// ---- parenting
// ----------------------------------------------------------------------------------------------

void Scene::SetParentInternal(SceneObject& o, SceneObject* parent, bool keepWorld) {
    Transform& t = o.m_Transform;
    Transform* newParent = parent ? &parent->m_Transform : nullptr;
    if (t.m_Parent == newParent)
        return;
    Vec3 wp, ws;
    Quat wr;
    if (keepWorld) {
        // World placement is derived through the parent chain, so it must be read before the links
        // change.
        wp = t.Position();
        wr = t.Rotation();
        ws = t.LossyScale();
    }
    if (t.m_Parent) {
        auto& sib = t.m_Parent->m_Children;
        sib.erase(std::remove(sib.begin(), sib.end(), &t), sib.end());
    } else {
        m_Roots.erase(std::remove(m_Roots.begin(), m_Roots.end(), &o), m_Roots.end());
    }
    t.m_Parent = newParent;
    // A detached object has no parent but is not a root either, so it stays out of m_Roots.
    if (newParent)
        newParent->m_Children.push_back(&t);
    else if (!o.m_Detached)
        m_Roots.push_back(&o);
    if (keepWorld) {
        if (newParent) {
            t.m_LocalPos = newParent->InverseTransformPoint(wp);
            t.m_LocalRot = (newParent->Rotation().Inverse() * wr).Normalized();
            Vec3 ps = newParent->LossyScale();
            // World scale 6 under a parent scale of 2 gives a local scale of 3; an axis the parent
            // scales to nearly zero gives 0 instead of a division by zero.
            auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.f; };
            t.m_LocalScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        } else {
            t.m_LocalPos = wp;
            t.m_LocalRot = wr;
            t.m_LocalScale = ws;
        }
    }
    t.m_Dirty = false; // force a full re-mark of the subtree
    t.MarkDirty();
    // The new parent may be active where the old one was not, or the reverse, so hooks can run
    // here, after the links and placement are final.
    RefreshActivation(o);
}

// ---- clone
// --------------------------------------------------------------------------------------------------

SceneObject* Scene::CloneTree(const SceneObject& src,
                              std::vector<std::pair<EngineObject*, EngineObject*>>& map,
                              std::vector<std::pair<Component*, Component*>>& comps) {
    auto owned = std::make_unique<SceneObject>(*this, src.m_Name);
    SceneObject* o = owned.get();
    o->m_SceneIndex = m_Objects.size();
    m_Objects.push_back(std::move(owned));
    o->m_Detached = true;
    o->m_Tag = src.m_Tag;
    o->m_Layer = src.m_Layer;
    o->m_ActiveSelf = src.m_ActiveSelf;
    o->m_Transform.m_LocalPos = src.m_Transform.m_LocalPos;
    o->m_Transform.m_LocalRot = src.m_Transform.m_LocalRot;
    o->m_Transform.m_LocalScale = src.m_Transform.m_LocalScale;
    map.emplace_back(const_cast<SceneObject*>(&src), o);
    o->m_Components.reserve(src.m_Components.size());
    o->m_Transform.m_Children.reserve(src.m_Transform.m_Children.size());
    for (auto& sc : src.m_Components) {
        if (sc->m_Destroying)
            continue;
        const TypeInfo& type = sc->Type();
        if (!type.create) {
            LogError(std::string("clone: component class ") + type.name +
                     " cannot be created; skipped on \"" + src.m_Name + "\"");
            continue;
        }
        Component* dc = type.create();
        dc->m_Object = o;
        dc->m_Enabled = sc->m_Enabled;
        o->m_Components.emplace_back(dc);
        o->m_Hooks |= type.hooks;
        CountComponent(*dc, 1);
        map.emplace_back(sc.get(), dc);
        comps.emplace_back(sc.get(), dc);
    }
    for (Transform* ct : src.m_Transform.m_Children) {
        if (ct->Owner().m_Destroying)
            continue;
        SceneObject* child = CloneTree(ct->Owner(), map, comps);
        child->m_Detached = false;
        child->m_Transform.m_Parent = &o->m_Transform;
        o->m_Transform.m_Children.push_back(&child->m_Transform);
    }
    return o;
}

namespace {
// The originals and their copies, sorted by original: one block of memory however large the tree.
struct MapContext final : CloneContext {
    std::vector<std::pair<EngineObject*, EngineObject*>> m;
    explicit MapContext(std::vector<std::pair<EngineObject*, EngineObject*>>&& pairs) : m(std::move(pairs)) {
        std::sort(m.begin(), m.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    EngineObject* Map(EngineObject* s) const override {
        auto it = std::lower_bound(m.begin(), m.end(), s,
                                   [](const auto& e, EngineObject* k) { return e.first < k; });
        return it != m.end() && it->first == s ? it->second : s;
    }
};
struct CollectFields final : FieldVisitor {
    std::vector<std::pair<void*, const FieldType*>> fields;
    void Visit(const char*, void* f, const FieldType& t) override { fields.emplace_back(f, &t); }
};
// Pairs fields by visiting order alone, so Reflect must visit the same fields in the same order on
// source and copy. Fields beyond the source's count are left as they are.
struct ApplyFields final : FieldVisitor {
    const CollectFields& src;
    const CloneContext& ctx;
    size_t i = 0;
    ApplyFields(const CollectFields& s, const CloneContext& c) : src(s), ctx(c) {}
    void Visit(const char*, void* f, const FieldType& t) override {
        if (i < src.fields.size())
            t.Copy(f, src.fields[i].first, ctx);
        ++i;
    }
};
} // namespace

SceneObject* Scene::Clone(const SceneObject& source, const CloneOptions& options) {
    if (options.parent && &options.parent->GetScene() != this) {
        LogError("clone: the parent belongs to another scene");
        return nullptr;
    }
    std::vector<std::pair<EngineObject*, EngineObject*>> pairs;
    std::vector<std::pair<Component*, Component*>> comps;
    pairs.reserve(64);
    SceneObject* root = CloneTree(source, pairs, comps);
    MapContext ctx(std::move(pairs));
    CollectFields collect;
    for (auto& [s, d] : comps) {
        collect.fields.clear();
        s->Reflect(collect);
        ApplyFields apply(collect, ctx);
        d->Reflect(apply);
    }
    if (options.activeOverride >= 0)
        root->m_ActiveSelf = options.activeOverride != 0;
    root->m_Detached = false;
    if (options.parent) {
        options.parent->m_Transform.m_Children.push_back(&root->m_Transform);
        root->m_Transform.m_Parent = &options.parent->m_Transform;
    } else {
        m_Roots.push_back(root);
    }
    root->m_Transform.m_Dirty = false;
    root->m_Transform.MarkDirty();
    if (options.atWorldPlacement) {
        root->m_Transform.SetPosition(options.position);
        root->m_Transform.SetRotation(options.rotation);
    }
    RefreshActivation(*root);
    return root;
}

// ---- destruction
// --------------------------------------------------------------------------------------------

void Scene::Destroy(SceneObject* o) {
    if (!Exists(o) || o->m_Destroying)
        return;
    // Queues a handle rather than a pointer: if the target is destroyed earlier, or queued twice,
    // the later entry resolves to null.
    m_DestroyQueue.push_back(o->GetHandle());
}

void Scene::Destroy(Component* c) {
    if (!Exists(c) || c->m_Destroying)
        return;
    m_DestroyQueue.push_back(c->GetHandle());
}

void Scene::DestroyNow(SceneObject* o) {
    if (Exists(o))
        DestroyTreeNow(*o);
}

void Scene::DestroyNow(Component* c) {
    if (Exists(c))
        DestroyComponentNow(*c);
}

void Scene::DestroyAfter(SceneObject* o, float seconds) {
    if (!Exists(o) || o->m_Destroying)
        return;
    // A negative or NaN delay becomes 0. When the time comes the object goes through Destroy, so
    // it still lives until that frame's flush.
    m_TimedCalls.push_back({o->GetHandle(), m_Clock.now + std::max(0.f, seconds), m_NextCallSeq++, {}, true});
}

void Scene::DestroyTreeNow(SceneObject& root) {
    if (root.m_Destroying)
        return;
    std::vector<SceneObject*> tree;
    root.ForEachInTree([&](SceneObject& o) { tree.push_back(&o); });
    for (SceneObject* o : tree)
        o->m_Destroying = true;
    if (m_Live) {
        for (SceneObject* o : tree)
            for (size_t i = 0; i < o->m_Components.size(); ++i) {
                Component& c = *o->m_Components[i];
                DeactivateComponent(c);
                StopRoutinesOf(c);
            }
        for (SceneObject* o : tree)
            for (size_t i = 0; i < o->m_Components.size(); ++i) {
                Component& c = *o->m_Components[i];
                if (c.m_Destroying)
                    continue;
                c.m_Destroying = true;
                if (c.m_Created)
                    GuardedCall(c, "OnDestroyed", [&] { c.OnDestroyed(); });
            }
    }
    // Unlink from the tree, so the subtree is absent from every search from now on.
    Transform& t = root.m_Transform;
    if (t.m_Parent) {
        auto& sib = t.m_Parent->m_Children;
        sib.erase(std::remove(sib.begin(), sib.end(), &t), sib.end());
        t.m_Parent = nullptr;
    } else {
        m_Roots.erase(std::remove(m_Roots.begin(), m_Roots.end(), &root), m_Roots.end());
    }
    for (SceneObject* o : tree) {
        o->m_ActiveInHierarchy = false;
        for (auto& c : o->m_Components) {
            c->m_Destroying = true;
            CountComponent(*c, -1);
            RemoveFromLists(*c);
            c->Invalidate();
        }
        o->Invalidate();
        size_t idx = o->m_SceneIndex;
        if (idx < m_Objects.size() && m_Objects[idx].get() == o) {
            m_DeadObjects.push_back(std::move(m_Objects[idx]));
            if (idx != m_Objects.size() - 1) {
                m_Objects[idx] = std::move(m_Objects.back());
                m_Objects[idx]->m_SceneIndex = idx;
            }
            m_Objects.pop_back();
        }
    }
}

void Scene::DestroyComponentNow(Component& c) {
    if (c.m_Destroying)
        return;
    DeactivateComponent(c);
    StopRoutinesOf(c);
    c.m_Destroying = true;
    if (m_Live && c.m_Created)
        GuardedCall(c, "OnDestroyed", [&] { c.OnDestroyed(); });
    RemoveFromLists(c);
    c.Invalidate();
    auto& v = c.m_Object->m_Components;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].get() == &c) {
            CountComponent(c, -1);
            m_DeadComponents.push_back(std::move(v[i]));
            v.erase(v.begin() + static_cast<long>(i));
            break;
        }
}

// Loops until nothing is queued, since an OnDestroyed may queue more. A child queued along with
// its parent resolves to null once the parent's tree is gone.
void Scene::FlushDestroyQueue() {
    while (!m_DestroyQueue.empty()) {
        auto q = std::move(m_DestroyQueue);
        m_DestroyQueue.clear();
        for (Handle h : q) {
            EngineObject* o = EngineObject::Resolve(h);
            if (!o)
                continue;
            // One queue holds both kinds of handle, so the type is found at run time.
            if (auto* so = dynamic_cast<SceneObject*>(o))
                DestroyTreeNow(*so);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(*c);
        }
    }
}

// ---- timed calls
// --------------------------------------------------------------------------------------------

void Scene::AddTimedCall(Component& owner, float seconds, std::function<void()> fn) {
    // Written as a negated test so that NaN also becomes 0.
    if (!(seconds >= 0.f))
        seconds = 0.f;
    m_TimedCalls.push_back({owner.GetHandle(), m_Clock.now + seconds, m_NextCallSeq++, std::move(fn), false});
}

void Scene::CancelTimedCalls(Component& owner) {
    Handle h = owner.GetHandle();
    for (auto& t : m_TimedCalls)
        if (!t.destroyObject && t.owner == h)
            t.owner = {};
}

void Scene::RunTimedCalls() {
    if (m_TimedCalls.empty())
        return;
    const double now = m_Clock.now;
    std::vector<TimedCall> due;
    // Moves the due calls to the back and takes them out before any runs, so a call may add new
    // ones freely; even one with no delay then waits for the next run. The 1e-9 absorbs rounding
    // in the summed clock: a call due at 0.5 runs at 0.4999999999.
    auto it = std::stable_partition(m_TimedCalls.begin(), m_TimedCalls.end(),
                                    [now](const TimedCall& t) { return t.due > now + 1e-9; });
    due.assign(std::make_move_iterator(it), std::make_move_iterator(m_TimedCalls.end()));
    m_TimedCalls.erase(it, m_TimedCalls.end());
    // Earliest first; calls due at the same time run in the order they were added.
    std::sort(due.begin(), due.end(), [](const TimedCall& a, const TimedCall& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (auto& t : due) {
        EngineObject* o = EngineObject::Resolve(t.owner);
        if (!o)
            continue;
        if (t.destroyObject) {
            // The casts rely on the flag: DestroyAfter stores object handles and sets it,
            // AddTimedCall stores component handles and does not.
            Destroy(static_cast<SceneObject*>(o));
            continue;
        }
        GuardedCall(*static_cast<Component*>(o), "timed call", t.fn);
    }
}

// ---- routines
// -----------------------------------------------------------------------------------------------

namespace {
// Turns a requested delay into a fixed wake time: 0.5 seconds asked for at time 2.0 gives 2.5. It
// runs after each step, once the awaiter has written the delay into the promise.
void ArmWait(Routine::Handle h, const Clock& clock) {
    auto& p = h.promise();
    if (p.wait == WaitKind::Seconds)
        p.wakeTime = clock.now + p.seconds;
    else if (p.wait == WaitKind::RealSeconds)
        p.wakeTime = clock.realNow + p.seconds;
    p.waitFrame = clock.frameCount; // "next frame" never resumes in the frame it was asked in
}
} // namespace

RoutineId Scene::StartRoutine(Component& owner, Routine r) {
    if (!r.Valid())
        return {};
    // On refusal r still owns the coroutine, so its destructor frees the frame without having run
    // any of it.
    if (!owner.Owner()->ActiveInHierarchy() || owner.m_Destroying) {
        LogError(std::string("routine not started: \"") + owner.Name() + "\" is inactive");
        return {};
    }
    Routine::Handle h = r.Release();
    RoutineId id{m_NextRoutineId++};
    // Counted before the first step, because StopRoutinesOf returns early at zero and ResumeStep
    // takes the count back if the routine ends at once.
    ++owner.m_RoutineCount;
    Handle ownerHandle = owner.GetHandle();
    if (!ResumeStep(h, ownerHandle)) {
        h.destroy();
        // A routine that ended in its first step still returns its id, which then matches no
        // entry.
        return id;
    }
    m_Routines.push_back({id, ownerHandle, h});
    return id;
}

void Scene::StopRoutine(Component& owner, RoutineId id) {
    for (auto& e : m_Routines) {
        if (e.id != id || !e.h || !(e.owner == owner.GetHandle()))
            continue;
        if (e.h == m_RoutineState.running) {
            // A coroutine may be destroyed only while suspended, so the running one is just
            // flagged; ResumeStep reads the flag once the step returns.
            m_RoutineState.stopRunning = true;
            return;
        }
        e.h.destroy();
        // Emptied rather than erased, because ResumeRoutines may be looping over the entries by
        // index; it sweeps the empty ones afterwards.
        e.h = {};
        --owner.m_RoutineCount;
    }
}

void Scene::StopRoutinesOf(Component& c) {
    if (c.m_RoutineCount <= 0)
        return;
    Handle h = c.GetHandle();
    for (auto& e : m_Routines) {
        if (!e.h || !(e.owner == h))
            continue;
        if (e.h == m_RoutineState.running)
            continue; // stopped below, when its step returns
        e.h.destroy();
        e.h = {};
        --c.m_RoutineCount;
    }
    // A routine of this component that is starting (not yet listed) is stopped through the running flag.
    if (m_RoutineState.running && m_RoutineState.owner == h)
        m_RoutineState.stopRunning = true;
}

// Runs one step and tells whether the routine goes on. On false the count is already lowered and
// the caller must destroy the frame.
bool Scene::ResumeStep(Routine::Handle h, Handle owner) {
    // Saved and restored because a step may start another routine, which runs its own first step
    // inside this one.
    RoutineState prev = m_RoutineState;
    m_RoutineState = {h, owner, false};
    h.resume();
    bool stop = m_RoutineState.stopRunning;
    m_RoutineState = prev;
    // Looked up again after the step, which may have destroyed the owner.
    Component* c = static_cast<Component*>(EngineObject::Resolve(owner));
    if (h.done() || stop || !c || !c->Owner()->ActiveInHierarchy()) {
        if (c)
            --c->m_RoutineCount;
        return false;
    }
    ArmWait(h, m_Clock);
    return true;
}

void Scene::ResumeRoutines(WaitKind kind) {
    // Routines started during the pass are appended beyond n and wait for a later pass.
    const size_t n = m_Routines.size();
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        Routine::Handle h = m_Routines[i].h;
        if (!h) {
            any = true;
            continue;
        }
        auto& p = h.promise();
        bool due = false;
        // Only PhysicsStep is treated apart; with another kind, frame waits and both sorts of
        // timed wait are checked together. A frame wait made in frame 7 is due from frame 8.
        if (kind == WaitKind::PhysicsStep)
            due = p.wait == WaitKind::PhysicsStep;
        else if (p.wait == WaitKind::Frame)
            due = p.waitFrame < m_Clock.frameCount;
        else if (p.wait == WaitKind::Seconds)
            due = m_Clock.now + 1e-9 >= p.wakeTime;
        else if (p.wait == WaitKind::RealSeconds)
            due = m_Clock.realNow + 1e-9 >= p.wakeTime;
        if (!due)
            continue;
        // A copy, because the step may start a routine and reallocate m_Routines.
        RoutineEntry e = m_Routines[i];
        if (!ResumeStep(e.h, e.owner)) {
            if (m_Routines[i].h == h) {
                h.destroy();
                m_Routines[i].h = {};
            }
            any = true;
        }
    }
    if (any)
        m_Routines.erase(
            std::remove_if(m_Routines.begin(), m_Routines.end(), [](const RoutineEntry& e) { return !e.h; }),
            m_Routines.end());
}

// ---- systems
// ---------------------------------------------------------------------------------------------------

size_t Scene::SystemRank(const SceneSystem& s) const {
    // Types missing from the order get its size as their rank and so come after all the listed
    // ones.
    const auto it = std::find(m_SystemOrder.begin(), m_SystemOrder.end(), std::type_index(typeid(s)));
    return static_cast<size_t>(it - m_SystemOrder.begin());
}

void Scene::SetSystemOrder(std::vector<std::type_index> order) {
    m_SystemOrder = std::move(order);
    m_SystemLookups.clear();
    std::stable_sort(m_Systems.begin(), m_Systems.end(),
                     [&](const auto& a, const auto& b) { return SystemRank(*a) < SystemRank(*b); });
    RenewSystemList();
}

void Scene::MissingSystem(const char* name) const {
    const std::string message = std::string("the scene has no ") + name + ": it was not assembled";
    LogError(message);
    throw std::logic_error(message);
}

void Scene::AddSystem(std::unique_ptr<SceneSystem> s) {
    s->m_Scene = this;
    const size_t rank = SystemRank(*s);
    auto at = std::find_if(m_Systems.begin(), m_Systems.end(),
                           [&](const auto& other) { return SystemRank(*other) > rank; });
    m_Systems.insert(at, std::move(s));
    m_SystemLookups.clear();
    RenewSystemList();
}

void Scene::RenewSystemList() {
    auto list = std::make_shared<std::vector<SceneSystem*>>();
    list->reserve(m_Systems.size());
    for (const auto& s : m_Systems)
        list->push_back(s.get());
    m_SystemList = std::move(list);
}

std::vector<SceneSystem*> Scene::Systems() const {
    return m_SystemList ? *m_SystemList : std::vector<SceneSystem*>{};
}

// ---- the frame
// ----------------------------------------------------------------------------------------------

void Scene::Frame(float realDelta) {
    Advance(realDelta);
    Render();
}

void Scene::Advance(float realDelta) {
    Clock& k = m_Clock;
    if (!(realDelta >= 0.f))
        realDelta = 0.f;
    k.unscaledDelta = realDelta;
    k.realNow += realDelta;
    if (m_HeldFrames > 0) {
        --m_HeldFrames;
        k.delta = 0;
        ForEachSystem([&](SceneSystem& s) { s.OnRender(*this); });
        return;
    }
    const float delta = std::min(realDelta, k.maxFrameDelta) * k.scale;
    k.delta = delta;
    k.now += delta;
    ++k.frameCount;

    ForEachSystem([&](SceneSystem& s) { s.OnInput(*this); });
    DrainStartQueue();

    k.accumulator += delta;
    while (k.fixedStep > 0.f && k.accumulator + 1e-6 >= k.fixedStep) {
        k.accumulator -= k.fixedStep;
        if (k.accumulator < 0)
            k.accumulator = 0;
        k.inPhysicsStep = true;
        k.delta = k.fixedStep;
        DrainStartQueue();
        RunList(kListPhysics);
        ForEachSystem([&](SceneSystem& s) { s.OnPhysicsStep(*this, k.fixedStep); });
        ResumeRoutines(WaitKind::PhysicsStep);
        k.physicsNow += k.fixedStep;
        k.inPhysicsStep = false;
        k.delta = delta;
    }

    ForEachSystem([&](SceneSystem& s) { s.OnUiEvents(*this); });
    DrainStartQueue();
    MergeFrameWakes();
    RunList(kListFrame);

    RunTimedCalls();
    ResumeRoutines(WaitKind::Frame);

    RunList(kListAfterFrame);
    ForEachSystem([&](SceneSystem& s) { s.OnAfterFrame(*this); });

    FlushDestroyQueue();
    ForEachSystem([&](SceneSystem& s) { s.OnEndOfFrame(*this); });
    CompactLists();
    m_DeadComponents.clear();
    m_DeadObjects.clear();
}

void Scene::Render() {
    ForEachSystem([&](SceneSystem& s) { s.OnRender(*this); });
}

void Scene::SendAppPaused(bool paused) {
    std::vector<Ref<Component>> live;
    for (auto& o : m_Objects)
        for (auto& c : o->m_Components)
            if (c->m_Live)
                live.emplace_back(c.get());
    for (auto& r : live)
        if (Component* c = r.Get())
            GuardedCall(*c, "OnAppPaused", [&] { c->OnAppPaused(paused); });
    ForEachSystem([&](SceneSystem& s) { s.OnAppPaused(*this, paused); });
    if (!paused)
        m_Clock.accumulator = 0;
}

void Scene::RequestQuit(int exitCode) {
    // Only records the request and does not cut the frame short; with several requests the last
    // exit code wins.
    m_QuitRequested = true;
    m_QuitExitCode = exitCode;
}

SceneObject* Scene::FindObject(std::string_view name) const {
    SceneObject* found = nullptr;
    for (SceneObject* r : m_Roots) {
        r->ForEachInTree(
            [&](SceneObject& o) {
                // The callback cannot end the walk, so this test keeps the first match. Roots are
                // tried in order, which leaves out detached and destroyed trees.
                if (!found && o.Name() == name)
                    found = &o;
            },
            false);
        if (found)
            return found;
    }
    return nullptr;
}

} // namespace engine
