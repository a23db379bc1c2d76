/*
 * Emits, moves and draws short-lived particles from one pool. Play seeds a private generator and
 * fires a burst; each frame Simulate emits by rate, handles the end of the duration, then ages and
 * moves the pool, and Collect submits one mesh instance per particle. Stop only ends emission, so
 * live particles run out their lives. Moving the owner later does not carry emitted particles
 * along.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/DrawCollector.h"

namespace engine {

HOP_REGISTER(ParticleSystem)

void ParticleSystem::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("playOnAwake", playOnAwake);
    v.Field("loop", loop);
    v.Field("duration", duration);
    v.Field("burstCount", burstCount);
    v.Field("rate", rate);
    v.Field("lifetime", lifetime);
    v.Field("speed", speed);
    v.Field("speedSpread", speedSpread);
    v.Field("startSize", startSize);
    v.Field("endSize", endSize);
    v.Field("startColor", startColor);
    v.Field("endColor", endColor);
    v.Field("gravity", gravity);
    v.Field("upBias", upBias);
    v.Field("maxParticles", maxParticles);
    v.Field("mesh", mesh);
    v.Field("seed", seed);
}

void ParticleSystem::OnRendererEnabled() {
    if (playOnAwake)
        Play();
}

float ParticleSystem::NextRandom() {
    // A private generator, so effects never disturb the game's own random sequence.
    m_Rng = m_Rng * 6364136223846793005ULL + 1442695040888963407ULL;
    // Bits 40 to 63 give a 24-bit integer, which a float holds exactly, so the result is at least
    // 0 and below 1.
    return static_cast<float>((m_Rng >> 40) & 0xFFFFFF) / 16777216.f;
}

// Reseeding repeats the same random sequence for the same seed. Live particles stay and count
// towards maxParticles.
void ParticleSystem::Play() {
    m_Rng = seed * 0x9E3779B97F4A7C15ULL + 1;
    m_Playing = true;
    m_Time = 0.f;
    m_RateCarry = 0.f;
    Emit(burstCount);
}

void ParticleSystem::Stop() {
    m_Playing = false;
}
void ParticleSystem::Clear() {
    m_Particles.clear();
}

void ParticleSystem::Emit(int count) {
    Vec3 origin = Owner() ? GetTransform().Position() : Vec3{};
    for (int i = 0; i < count && static_cast<int>(m_Particles.size()) < maxParticles; ++i) {
        // A uniform z with radius sqrt(1 - z * z) spreads directions evenly over the sphere,
        // before upBias tilts them.
        float z = NextRandom() * 2.f - 1.f, a = NextRandom() * 6.2831853f;
        float r = std::sqrt(std::max(0.f, 1.f - z * z));
        Vec3 dir = Vec3{r * std::cos(a), z, r * std::sin(a)};
        dir.y += upBias;
        dir = dir.Normalized();
        float s = speed * (1.f + speedSpread * (NextRandom() * 2.f - 1.f));
        // The floor on life keeps age / life in Collect from dividing by zero.
        m_Particles.push_back({origin, dir * s, 0.f, std::max(lifetime, 1e-3f)});
    }
}

void ParticleSystem::EmitOne(Vec3 position, Vec3 velocity, Color tint, float sizeScale) {
    if (static_cast<int>(m_Particles.size()) >= maxParticles)
        return;
    if (m_Rng == 0)
        m_Rng = seed * 0x9E3779B97F4A7C15ULL + 1;
    Particle p{position, velocity, 0.f, std::max(lifetime * (0.75f + 0.5f * NextRandom()), 1e-3f)};
    p.tint = tint;
    p.sizeScale = sizeScale;
    p.spin = Vec3{NextRandom() * 2.f - 1.f, NextRandom() * 2.f - 1.f, NextRandom() * 2.f - 1.f} * 540.f;
    m_Particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.f)
        return;
    if (m_Playing) {
        m_Time += dt;
        if (rate > 0.f) {
            // Fractions carry over: at rate 10 and dt 0.06, the first step's 0.6 emits none, the
            // next reaches 1.2, emits one and keeps 0.2.
            m_RateCarry += rate * dt;
            int n = static_cast<int>(m_RateCarry);
            m_RateCarry -= static_cast<float>(n);
            Emit(n);
        }
        if (m_Time >= duration) {
            if (loop) {
                // Keeping the overshoot stops loops from drifting: with duration 2, a time of 2.05
                // restarts at 0.05.
                m_Time = std::fmod(m_Time, std::max(duration, 1e-3f));
                Emit(burstCount);
            } else {
                m_Playing = false;
            }
        }
    }
    // Compacts survivors in place and in order; w never passes i, so no unread particle is
    // overwritten.
    size_t w = 0;
    for (size_t i = 0; i < m_Particles.size(); ++i) {
        Particle p = m_Particles[i];
        p.age += dt;
        if (p.age >= p.life)
            continue;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        m_Particles[w++] = p;
    }
    m_Particles.resize(w);
}

void ParticleSystem::OnFrame() {
    Simulate(Time::Delta());
}

void ParticleSystem::Collect(DrawCollector& out) {
    if (m_Particles.empty())
        return;
    const Mesh& m = mesh ? *mesh : *Mesh::Primitive(PrimitiveKind::Cube);
    const Material& mat = DrawMaterial();
    for (const Particle& p : m_Particles) {
        float t = p.age / p.life;
        float size = (startSize + (endSize - startSize) * t) * p.sizeScale;
        Quat spin = Quat::Euler(p.age * p.spin.x, p.age * p.spin.y, p.age * p.spin.z);
        out.Add(m, mat, Mat4::TRS(p.position, spin, Vec3::One() * size),
                Color::Lerp(startColor, endColor, t) * p.tint);
    }
}

} // namespace engine
