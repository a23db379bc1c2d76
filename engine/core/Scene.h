#pragma once
// The scene: owns every scene object, runs the frame loop and the lifecycle, routines, timed calls and
// destruction. A storage scene (live = false) only holds template trees and never runs hooks.
//
// One frame, in this order (Frame):
//   1. clocks advance; systems read input
//   2. first-frame hooks of components that are ready
//   3. fixed steps by accumulator, each: first-frame hooks due, physics-step hooks, systems' physics step
//      (simulation, then contact notifications), routines waiting for the physics step. Inside a fixed step
//      Time::Delta() reads the fixed step.
//   4. systems' UI events
//   5. first-frame hooks due, every-frame hooks
//   6. due timed calls and delayed destructions (in due order), then routines due (next frame, seconds)
//   7. after-every-frame hooks, then systems' after-frame work
//   8. end-of-frame destruction, systems' end-of-frame work (preferences flush), freeing destroyed memory
//   9. systems' rendering
// A held frame (HoldFrames, a hit pause) only advances real time and runs step 9.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace engine {

// A part of the engine that takes part in the frame (physics, input, UI events, audio, rendering).
class SceneSystem {
  public:
    virtual ~SceneSystem() = default;
    virtual void OnInput(Scene&) {}
    virtual void OnPhysicsStep(Scene&, [[maybe_unused]] float step) {}
    virtual void OnUiEvents(Scene&) {}
    virtual void OnAfterFrame(Scene&) {}
    virtual void OnEndOfFrame(Scene&) {}
    virtual void OnRender(Scene&) {}
    virtual void OnAppPaused(Scene&, [[maybe_unused]] bool paused) {}

  protected:
    // The scene this system belongs to (set when the scene takes it); null for a system outside a scene.
    Scene* OwnerScene() const { return m_Scene; }

  private:
    friend class Scene;
    Scene* m_Scene = nullptr;
};

struct CloneOptions {
    SceneObject* parent = nullptr;
    bool atWorldPlacement =
        false; // place at position/rotation (world), else keep the template's local values
    Vec3 position;
    Quat rotation;
    int activeOverride = -1; // -1 as the original, 0 inactive, 1 active
};

class Scene {
  public:
    explicit Scene(bool live = true);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The live scene that Time, searches and static helpers use (the most recently created live scene).
    static Scene* Current();
    bool IsLive() const { return m_Live; }

    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    // Deep copy of `source`'s tree (from any scene, templates included) into this scene, with references
    // inside the tree re-pointed to the copy. Creation hooks of active copies run inside this call.
    SceneObject* Clone(const SceneObject& source, const CloneOptions& options = {});
    SceneObject* Clone(const SceneObject& source, SceneObject* parent) {
        CloneOptions o;
        o.parent = parent;
        return Clone(source, o);
    }
    // Clones and returns the copy's component of the same class as `source`.
    template <class T> T* CloneComponent(const T& source, const CloneOptions& options = {}) {
        SceneObject* copy = Clone(*source.Owner(), options);
        return copy ? copy->template GetExact<T>() : nullptr;
    }

    // Destruction at the end of this frame, at once, or after a delay of game time. Destroying an object
    // takes its subtree; destroying twice is harmless.
    void Destroy(SceneObject* o);
    void Destroy(Component* c);
    void DestroyNow(SceneObject* o);
    void DestroyNow(Component* c);
    void DestroyAfter(SceneObject* o, float seconds);

    const std::vector<SceneObject*>& Roots() const { return m_Roots; }
    // First object with this name, active objects only, depth-first from the roots.
    SceneObject* FindObject(std::string_view name) const;
    template <class T> T* Find(bool includeInactive = false) const {
        if constexpr (kDeclaresType<T>)
            if (!MayHold(T::StaticType()))
                return nullptr;
        for (SceneObject* r : m_Roots)
            if (T* c = r->GetInDescendants<T>(includeInactive))
                return c;
        return nullptr;
    }
    template <class T> std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        if constexpr (kDeclaresType<T>)
            if (!MayHold(T::StaticType()))
                return out;
        for (SceneObject* r : m_Roots) {
            auto v = r->GetAllInDescendants<T>(includeInactive);
            out.insert(out.end(), v.begin(), v.end());
        }
        return out;
    }

    // Whether the scene may hold a component of class `type` or of a class derived from it: false only when
    // none is attached, so that a search for a class the scene lacks costs nothing.
    bool MayHold(const TypeInfo& type) const { return Holding(type) > 0; }
    // How many components of class `type` or of a class derived from it are attached to the scene's objects
    // (active or not, destroyed ones until the end of the frame): a cache of a search can tell from it that
    // one has come or gone.
    int Holding(const TypeInfo& type) const {
        const auto i = static_cast<size_t>(type.index);
        return i < m_TypeCounts.size() ? m_TypeCounts[i] : 0;
    }

    // One frame: Advance, then Render.
    void Frame(float realDelta);
    // Changes whenever a component is attached to one of the scene's objects or taken off: a cache of what
    // components an object has can tell from it that it may be out of date.
    unsigned long long ComponentRoster() const { return m_ComponentRoster; }

    // The frame's phases 1 to 8 and its rendering (phase 9) apart, for a host that runs several frames
    // before it draws the picture of the last one (a slow display catching up) or none in a display refresh.
    void Advance(float realDelta);
    void Render();
    void SendAppPaused(bool paused);

    // Asks whoever runs this scene (the engine, a test's runner) to stop after the current frame, ending the
    // run with this exit code (the last request's code stands).
    void RequestQuit(int exitCode = 0);
    // The next `frames` frames stand still: real time passes and the frame is drawn again, but no clock of
    // the game, input, physics, hook, routine or timed call moves, so that the game goes on afterwards
    // exactly as it would have (a hit pause). A shorter hold inside a longer one changes nothing.
    void HoldFrames(int frames) { m_HeldFrames = frames > m_HeldFrames ? frames : m_HeldFrames; }
    int heldFrames() const { return m_HeldFrames; }
    bool QuitRequested() const { return m_QuitRequested; }
    int QuitExitCode() const { return m_QuitExitCode; }

    Clock& GetClock() { return m_Clock; }
    const Clock& GetClock() const { return m_Clock; }
    Screen& GetScreen() { return m_Screen; }
    const Screen& GetScreen() const { return m_Screen; }

    // The order in which systems take part in each phase of the frame: systems of the listed types in list
    // order, then any other in the order it was added. The engine sets it when it assembles the scene.
    void SetSystemOrder(std::vector<std::type_index> order);
    // The scene's systems in frame order.
    std::vector<SceneSystem*> Systems() const;

    // The first system (in frame order) that is an S, or null. Components look their systems up whenever they
    // are enabled, thousands of times when a level comes up, so each answer is kept until a system is added.
    template <class S> S* GetSystem() const {
        const std::type_info* key = &typeid(S);
        for (const auto& [k, system] : m_SystemLookups)
            if (k == key)
                return static_cast<S*>(system);
        S* found = nullptr;
        for (auto& s : m_Systems)
            if ((found = dynamic_cast<S*>(s.get())))
                break;
        m_SystemLookups.emplace_back(key, found);
        return found;
    }
    // The system of type S (`name` says what it is, for the error). The scene's assembly creates every
    // system, so a missing one is a fault: one error line naming it, and an exception.
    template <class S> S& RequireSystem(const char* name) const {
        if (S* s = GetSystem<S>())
            return *s;
        MissingSystem(name);
    }
    void AddSystem(std::unique_ptr<SceneSystem> s);

    size_t ObjectCount() const { return m_Objects.size(); }

  private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;

    enum HookList { kListFrame = 0, kListAfterFrame = 1, kListPhysics = 2 };
    struct RoutineEntry {
        RoutineId id;
        Handle owner;
        Routine::Handle h;
    };
    // The routine being resumed right now (routines may start or stop routines while they run).
    struct RoutineState {
        Routine::Handle running;
        Handle owner;
        bool stopRunning = false;
    };
    struct TimedCall {
        Handle owner;
        double due;
        unsigned long long seq;
        std::function<void()> fn;
        bool destroyObject = false;
    };

    void SetParentInternal(SceneObject& o, SceneObject* parent, bool keepWorld);
    void RefreshActivation(SceneObject& o);
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    void GoLive(Component& c);
    void AddToLists(Component& c);
    void RemoveFromList(Component& c, int list);
    void RemoveFromLists(Component& c);
    void SleepFrameHook(Component& c);
    void WakeFrameHook(Component& c);
    // Puts the components woken since the last run of the every-frame list back in their places.
    void MergeFrameWakes();
    void DrainStartQueue();
    // Counts a component attached to one of this scene's objects (+1) or taken off (-1), under its class and
    // each of its bases.
    void CountComponent(const Component& c, int delta);
    void RunList(HookList list);
    void CompactLists();
    void DestroyTreeNow(SceneObject& o);
    void DestroyComponentNow(Component& c);
    void RunTimedCalls();
    void ResumeRoutines(WaitKind kind);
    // Resumes a routine one step; false when it has ended (finished, stopped, owner gone or inactive).
    bool ResumeStep(Routine::Handle h, Handle owner);
    void StopRoutinesOf(Component& c);
    void FlushDestroyQueue();
    size_t SystemRank(const SceneSystem& s) const;
    [[noreturn]] void MissingSystem(const char* name) const;
    SceneObject* CloneTree(const SceneObject& src, std::vector<std::pair<EngineObject*, EngineObject*>>& map,
                           std::vector<std::pair<Component*, Component*>>& comps);

    RoutineId StartRoutine(Component& owner, Routine r);
    void StopRoutine(Component& owner, RoutineId id);
    void AddTimedCall(Component& owner, float seconds, std::function<void()> fn);
    void CancelTimedCalls(Component& owner);

    bool m_Live;
    Clock m_Clock;
    Screen m_Screen;
    std::vector<std::unique_ptr<SceneObject>> m_Objects;
    std::vector<SceneObject*> m_Roots;
    std::vector<Component*> m_Lists[3];
    unsigned long long m_ComponentRoster = 0;
    std::vector<int> m_TypeCounts; // components attached, by type record index (see CountComponent)
    bool m_ListsDirty = false;
    unsigned long long m_FrameOrderNext = 0;
    std::vector<Ref<Component>> m_FrameWakes;
    std::vector<Ref<Component>> m_StartQueue;
    std::vector<RoutineEntry> m_Routines;
    unsigned long long m_NextRoutineId = 1;
    RoutineState m_RoutineState;
    std::vector<TimedCall> m_TimedCalls;
    unsigned long long m_NextCallSeq = 1;
    std::vector<Handle> m_DestroyQueue;
    std::vector<std::unique_ptr<SceneObject>> m_DeadObjects;
    std::vector<std::unique_ptr<Component>> m_DeadComponents;
    std::vector<std::unique_ptr<SceneSystem>> m_Systems; // in frame order
    // The systems of m_Systems as a list the phases of a frame go through: replaced, never changed in place,
    // when a system comes or the order is set, so that a phase holding it keeps the list it started with
    // (a system added during a phase takes part from the next phase on) without copying it every phase.
    std::shared_ptr<const std::vector<SceneSystem*>> m_SystemList;
    void RenewSystemList();
    template <class F> void ForEachSystem(F&& f) {
        const std::shared_ptr<const std::vector<SceneSystem*>> list = m_SystemList;
        if (list)
            for (SceneSystem* s : *list)
                f(*s);
    }
    std::vector<std::type_index> m_SystemOrder;
    mutable std::vector<std::pair<const std::type_info*, void*>> m_SystemLookups; // GetSystem's answers
    bool m_QuitRequested = false;
    int m_HeldFrames = 0;
    int m_QuitExitCode = 0;
};

// Logs the exception being handled as the failure of a component's hook (call only inside a catch).
void ReportHookException(Component& c, const char* hook);

// Memory ran out while doing `what` ("loading sprite \"UI/Logo\""): logs it and ends the current scene's run
// with exit code 1, since a run that lost part of what it was building cannot be trusted to go on.
void ReportOutOfMemory(const std::string& what);

// Runs a hook, catching and logging what it throws so that the loop goes on.
template <class F> void GuardedCall(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (...) {
        ReportHookException(c, hook);
    }
}

} // namespace engine
