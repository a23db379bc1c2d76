/*
 * Keeps a UI object hopping with two tweens that start each other: the end of Rise calls Fall, and
 * the end of Fall calls Rise. The resting position is read once, on the first frame, and both
 * moves aim at points derived from it, so repeated hops do not drift.
 */
#include "GameCommon/SceneCommon/Launch/BouncingBall.h"

#include "GameCommon/Anim/TransformAnim.h"
#include "GameCommon/Anim/UIAnim.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

HOP_REGISTER(BouncingBall)

namespace {
// t squared: a fall that speeds up as a thrown ball's does.
engine::Curve FallCurve() {
    // The end slopes 0 and 2 are those of t squared: halfway through the time the ball has fallen
    // a quarter of the height, 35 of the default 140 units.
    return engine::Curve({{0, 0, 0, 0}, {1, 1, 2, 2}});
}
} // namespace

void BouncingBall::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("height", height);
    v.Field("riseTime", riseTime);
    v.Field("shadow", shadow);
    v.Field("shadowScaleUp", shadowScaleUp);
}

UIAnim* BouncingBall::Anim() {
    UIAnim* a = Get<UIAnim>();
    return a ? a : Owner()->Add<UIAnim>();
}

void BouncingBall::OnFirstFrame() {
    engine::RectTransform* rt = Owner()->GetExact<engine::RectTransform>();
    // With no positive riseTime the cycle is not started, as its moves would follow each other
    // with no time between them.
    if (!rt || riseTime <= 0)
        return;
    m_Ground = rt->AnchoredPosition();
    Rise();
}

void BouncingBall::ScaleShadow(float scale, float time) {
    engine::SceneObject* s = shadow.Get();
    if (!s)
        return;
    TransformAnim* a = s->Get<TransformAnim>();
    if (!a)
        a = s->Add<TransformAnim>();
    a->ScaleTo(&s->GetTransform(), {scale, scale, 1}, time, nullptr, false);
}

void BouncingBall::Rise() {
    engine::RectTransform* rt = Owner()->GetExact<engine::RectTransform>();
    if (!rt)
        return;
    ++m_Hops;
    ScaleShadow(shadowScaleUp, riseTime);
    // The callback looks the ball up through a reference when the tween ends, so the chain stops
    // if the ball is gone by then.
    engine::Ref<BouncingBall> self(this);
    Anim()->RectMove(
        rt, m_Ground + engine::Vec2{0, height}, riseTime,
        [self] {
            if (BouncingBall* b = self.Get())
                b->Fall();
        },
        UIAnim::EaseType::OutSine);
}

void BouncingBall::Fall() {
    engine::RectTransform* rt = Owner()->GetExact<engine::RectTransform>();
    if (!rt)
        return;
    UIAnim* a = Anim();
    // EaseType::Curve below makes the move follow this curve, so it is set before the move starts.
    a->curve = FallCurve();
    ScaleShadow(1, riseTime);
    engine::Ref<BouncingBall> self(this);
    a->RectMove(
        rt, m_Ground, riseTime,
        [self] {
            if (BouncingBall* b = self.Get())
                b->Rise();
        },
        UIAnim::EaseType::Curve);
}
