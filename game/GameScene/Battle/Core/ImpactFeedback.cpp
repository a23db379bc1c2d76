/*
 * Turns a hit into shake, pause, haptic and a floating number, and throws debris for cubes that
 * leave play. Of attaches the component to the controller's own object, which is how LevelCamera
 * later finds the controller again. OnHit takes its strengths from FeelOf, then either adds to the
 * number on show or makes a new one. Debris is a separate call that shares one particle system,
 * built on first need. While the pointer is held, OnHit starts no shake and OnFrame stops a
 * running one.
 */
#include "GameScene/Battle/Core/ImpactFeedback.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "GameCommon/Common/View/UI/UITheme.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/Battle3DScene.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/BattleController.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/BattleMainUI.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/NumInfo.h"
#include "GameScene/Battle/Core/BattleServices.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"

HOP_REGISTER(ImpactFeedback)

namespace {
constexpr float kReferenceWidth = 1080;
constexpr float kDebrisLife = 0.65f;  // seconds, 0.75 to 1.25 of it each
constexpr float kNumberFadeAt = 1.4f; // the "+N" fades out before the floating number's end at 2 s
constexpr float kNumberFade = 0.5f;
constexpr double kNumberJoin = 0.4; // seconds within which a second burst adds to the number shown

// A repeatable number in [0, 1) from a position, so that debris varies without touching any random
// sequence the game's play depends on.
float Hash01(engine::Vec3 p, float salt) {
    const float v = std::sin(p.x * 127.1f + p.y * 311.7f + p.z * 74.7f + salt * 19.19f) * 43758.5453f;
    // Subtracting the floor keeps the fraction positive for negative values too: -2.3 has the
    // floor -3 and gives 0.7.
    return v - std::floor(v);
}
} // namespace

ImpactFeedback::Feel ImpactFeedback::FeelOf(Hit hit) {
    switch (hit) {
    case Hit::Graze:
        return {3.f, 0.1f, 0, false};
    case Hit::Break:
        return {9.f, 0.16f, 0, true};
    case Hit::Burst:
        return {18.f, 0.22f, 3, true};
    }
    // Reached only by a value outside the enum, which then has no effect at all.
    return {0, 0, 0, false};
}

// Reuses the component if the object already has one, so the burst count and the number on show
// carry over between calls.
ImpactFeedback* ImpactFeedback::Of(BattleController* controller) {
    if (!engine::Exists(controller))
        return nullptr;
    if (auto* f = controller->Owner()->Get<ImpactFeedback>())
        return f;
    return controller->Owner()->Add<ImpactFeedback>();
}

// Looked up on each call instead of kept, so a replaced level or camera is picked up without any
// reset.
engine::Camera* ImpactFeedback::LevelCamera() const {
    const auto* controller = Owner()->Get<BattleController>();
    const Battle3DScene* level = controller ? controller->battle3DScene() : nullptr;
    return level ? level->mainCamera() : nullptr;
}

void ImpactFeedback::OnHit(Hit hit, engine::Vec3 at, int count) {
    const Feel feel = FeelOf(hit);
    if (hit == Hit::Burst)
        ++m_Bursts;
    if (engine::Camera* cam = LevelCamera(); cam && !BattleServices::PointerHeld())
        cam->Shake(feel.shakePixels * static_cast<float>(GetScene().GetScreen().Width()) / kReferenceWidth,
                   feel.shakeSeconds);
    if (feel.pauseFrames > 0)
        GetScene().HoldFrames(feel.pauseFrames);
    if (feel.haptic)
        BattleServices::HeavyImpactHaptic();
    // Hits without a count end here, after their shake, pause and haptic.
    if (count <= 0)
        return;
    // Blocks that burst together (a ball through two at once) count up one number rather than stack two.
    const double now = engine::Time::Now();
    // The time is that of the number's first burst and is not renewed by joining. Bursts at 0, 0.3
    // and 0.5 s therefore give one number for the first two and a new one for the third.
    if (NumInfo* last = m_Number.Get(); last && now - m_NumberTime < kNumberJoin) {
        m_NumberCount += count;
        if (engine::Text* t = last->numText.Get())
            t->SetText("+" + std::to_string(m_NumberCount));
        return;
    }
    BattleMainUI* hud = GetScene().Find<BattleMainUI>();
    if (!hud)
        return;
    // The number stands where the hit was, whatever becomes of the block.
    engine::SceneObject* mark = GetScene().CreateObject("HitMark", Owner());
    mark->GetTransform().SetPosition(at + engine::Vec3(0, 0.6f, 0));
    // The mark lasts longer than the 2 s number that follows it, so the number does not lose its
    // anchor while showing.
    GetScene().DestroyAfter(mark, 2.5f);
    NumInfo* number = hud->AddNumInfo(count, &mark->GetTransform(), engine::Vec3(0, 110, 0), false, true, "+",
                                      UITheme::Sun);
    if (!number)
        return;
    m_Number = number;
    m_NumberTime = now;
    m_NumberCount = count;
    // The number may be destroyed before the 1.4 s are up, so the delayed call checks a reference.
    // The fade then ends at 1.9 s.
    engine::Ref<NumInfo> ref(number);
    Invoke(kNumberFadeAt, [ref] {
        if (NumInfo* n = ref.Get()) {
            n->hideAnimTime = kNumberFade;
            n->Hide({});
        }
    });
}

engine::ParticleSystem* ImpactFeedback::DebrisSystem() {
    if (engine::ParticleSystem* ps = m_Debris.Get())
        return ps;
    engine::SceneObject* o = GetScene().CreateObject("ImpactDebris", Owner());
    // The object stays inactive until the system's fields and material are all set, and is
    // switched on last.
    o->SetActive(false);
    auto* ps = o->Add<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->lifetime = kDebrisLife;
    ps->gravity = 9.81f;
    ps->startSize = 1.f; // each piece is sized by its cube
    ps->endSize = 0.4f;
    ps->startColor = engine::Color{1, 1, 1, 1};
    ps->endColor = engine::Color{1, 1, 1, 0};
    ps->maxParticles = 600;
    auto material = std::make_shared<engine::Material>(engine::Color::White(), engine::Shading::Lit);
    material->transparent = true;
    ps->SetSharedMaterial(std::move(material));
    o->SetActive(true);
    m_Debris = ps;
    return ps;
}

void ImpactFeedback::Debris(const engine::SceneObject& cube, engine::Vec3 from) {
    engine::ParticleSystem* ps = DebrisSystem();
    if (!ps)
        return;
    const engine::Vec3 p = cube.GetTransform().Position();
    engine::Vec3 away = p - from;
    // Only the level direction of the blow counts. A blow from (0, 0, 0) on a piece at (2, 1, 0)
    // gives (1, 0, 0), and so (0.8, 1, 0) before the spread is added.
    away.y = 0;
    away = away.Normalized();
    // Outward and up, spread a little by where the piece was.
    const engine::Vec3 spread(Hash01(p, 1) - 0.5f, Hash01(p, 2) * 0.6f, Hash01(p, 3) - 0.5f);
    const engine::Vec3 dir = (away * 0.8f + engine::Vec3(0, 1.f, 0) + spread).Normalized();
    // Between 1.3 and 2.4, fixed by the position. Each hash uses its own salt, so speed and the
    // three spread values do not move together.
    const float speed = 1.3f + 1.1f * Hash01(p, 4);
    engine::Color tint = engine::Color::White();
    if (const auto* r = cube.Get<engine::Renderer>())
        tint = r->DrawMaterial().GetColor();
    tint.a = 1;
    // The x scale alone gives the size, which suits pieces scaled evenly on all axes.
    ps->EmitOne(p, dir * speed, tint, cube.GetTransform().LossyScale().x);
}

// Reads the reference directly, so asking for the count does not build the particle system.
int ImpactFeedback::debrisCount() const {
    const engine::ParticleSystem* ps = m_Debris.Get();
    return ps ? ps->ParticleCount() : 0;
}

void ImpactFeedback::OnFrame() {
    // OnHit only refuses new shakes; one that was already running when the press began has to be
    // stopped here.
    if (BattleServices::PointerHeld())
        if (engine::Camera* cam = LevelCamera(); cam && cam->Shaking())
            cam->StopShake();
}
