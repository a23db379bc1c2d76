#pragma once
// A scene on the virtual clock with a physics world, helpers to build bodies and colliders, and a component
// that writes every contact notification it receives into a shared log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/HeadlessRunner.h"

namespace physics_test {

using namespace engine;

// Lines look like "<receiver> trigger+ <other>"; kinds: trigger+, trigger-, hit+, hit=, hit-.
inline std::vector<std::string>* g_ContactLog = nullptr;

class ContactLog : public Component {
    HOP_COMPONENT(ContactLog, Component)
  public:
    void OnTriggerEntered(Collider& o) override { Note("trigger+", o); }
    void OnTriggerLeft(Collider& o) override { Note("trigger-", o); }
    void OnCollisionEntered(const Contact& c) override {
        Note("hit+", *c.collider);
        last = c;
    }
    void OnCollisionTouching(const Contact& c) override {
        Note("hit=", *c.collider);
        lastTouch = c;
    }
    void OnCollisionLeft(const Contact& c) override { Note("hit-", *c.collider); }
    Contact last;      // of the latest entry
    Contact lastTouch; // of the latest touching step

  private:
    void Note(const char* kind, Collider& other) {
        if (g_ContactLog)
            g_ContactLog->push_back(Name() + " " + kind + " " + other.Name());
    }
};

enum class Kind { Static, Kinematic, Dynamic };

struct PhysicsTest : ::testing::Test {
    std::vector<std::string> log;
    AssembledScene scene;

    PhysicsTest() {
        g_ContactLog = &log;
        scene.GetClock().fixedStep = 1.f / 60.f;
    }
    ~PhysicsTest() override { g_ContactLog = nullptr; }

    PhysicsWorld& World() { return PhysicsWorld::Of(scene); }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i)
            scene.Frame(1.f / 60.f);
    }
    // A box (or sphere) of the given kind; dynamic bodies have gravity off unless `gravity`.
    SceneObject* Make(const std::string& name, Kind kind, Vec3 pos, bool trigger, bool sphere = false,
                      bool gravity = false, SceneObject* parent = nullptr) {
        SceneObject* o = scene.CreateObject(name, parent);
        o->GetTransform().SetPosition(pos);
        o->Add<ContactLog>();
        if (kind != Kind::Static) {
            auto* rb = o->Add<RigidBody>();
            rb->SetKinematic(kind == Kind::Kinematic);
            rb->SetUseGravity(gravity);
        }
        Collider* c = sphere ? static_cast<Collider*>(o->Add<SphereCollider>()) : o->Add<BoxCollider>();
        c->SetTrigger(trigger);
        return o;
    }
    // A part of a compound body: a child object with a box collider and no body of its own.
    SceneObject* Part(const std::string& name, SceneObject* body, Vec3 localPos, bool trigger) {
        SceneObject* o = scene.CreateObject(name, body);
        o->GetTransform().SetLocalPosition(localPos);
        o->Add<ContactLog>();
        o->Add<BoxCollider>()->SetTrigger(trigger);
        return o;
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : log)
            n += l == line;
        return n;
    }
    std::string Log() const {
        std::string s;
        for (const auto& l : log)
            s += l + "\n";
        return s;
    }
};

} // namespace physics_test
