#pragma once
// A small emitter: plays bursts (and an optional steady rate) of particles that fly from the scene object's
// position, fall under gravity, shrink and fade over their life, and draws them as instanced meshes. It
// animates on its own once playing; with `playOnAwake` it starts when enabled. Single particles can also be
// placed anywhere with a velocity, a tint and a size of their own (debris that starts where a piece was).
#include <vector>

#include "engine/geometry/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem : public Renderer {
    HOP_COMPONENT(ParticleSystem, Renderer)
  public:
    bool playOnAwake = true;
    bool loop = false;
    float duration = 1.f; // seconds of one cycle; the burst fires at its start
    int burstCount = 20;
    float rate = 0.f; // extra particles per second while the cycle runs
    float lifetime = 1.f;
    float speed = 3.f;
    float speedSpread = 0.5f; // fraction of `speed` picked at random either way
    float startSize = 0.15f;
    float endSize = 0.f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float gravity = 9.81f;
    float upBias = 0.5f; // pushes directions upwards (0: uniform sphere)
    int maxParticles = 1000;
    std::shared_ptr<Mesh> mesh; // null: a cube
    unsigned seed = 1;

    void Reflect(FieldVisitor& v) override;
    void OnFrame() override;
    void Collect(DrawCollector& out) override;

    void Play();
    void Stop();  // stops emitting; living particles finish
    void Clear(); // removes living particles
    void Emit(int count);
    // One particle at `position` moving at `velocity`: its colour over life is multiplied by `tint`, its size
    // by `sizeScale`, and it tumbles about an axis and at a rate of its own. It lives `lifetime` seconds
    // (0.75 to 1.25 of it, at random), whether or not the system is playing.
    void EmitOne(Vec3 position, Vec3 velocity, Color tint = Color::White(), float sizeScale = 1.f);
    bool IsPlaying() const { return m_Playing; }
    bool IsAlive() const { return m_Playing || !m_Particles.empty(); }
    int ParticleCount() const { return static_cast<int>(m_Particles.size()); }

    // Advances the simulation by `dt` seconds (OnFrame does this with the frame time).
    void Simulate(float dt);

  protected:
    void OnRendererEnabled() override;

  private:
    struct Particle {
        Vec3 position, velocity;
        float age, life;
        Color tint{1, 1, 1, 1};
        float sizeScale = 1.f;
        Vec3 spin{200.f, 150.f, 0.f}; // degrees per second about x, y and z
    };
    float NextRandom(); // [0, 1)
    std::vector<Particle> m_Particles;
    bool m_Playing = false;
    float m_Time = 0.f;
    float m_RateCarry = 0.f;
    unsigned long long m_Rng = 0;
};

} // namespace engine
