#include "GameCommon/SceneCommon/Launch/BouncingBall.h"

#include "GameCommon/Anim/UIAnim.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

HOP_REGISTER(BouncingBall)

namespace {
// t squared: a fall that speeds up as a thrown ball's does.
engine::Curve FallCurve() {
    return engine::Curve({{0, 0, 0, 0}, {1, 1, 2, 2}});
}
} // namespace

void BouncingBall::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("height", height);
    v.Field("riseTime", riseTime);
}

UIAnim* BouncingBall::Anim() {
    UIAnim* a = Get<UIAnim>();
    return a ? a : Owner()->Add<UIAnim>();
}

void BouncingBall::OnFirstFrame() {
    engine::RectTransform* rt = Owner()->GetExact<engine::RectTransform>();
    if (!rt || riseTime <= 0)
        return;
    m_Ground = rt->AnchoredPosition();
    Rise();
}

void BouncingBall::Rise() {
    engine::RectTransform* rt = Owner()->GetExact<engine::RectTransform>();
    if (!rt)
        return;
    ++m_Hops;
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
    a->curve = FallCurve();
    engine::Ref<BouncingBall> self(this);
    a->RectMove(
        rt, m_Ground, riseTime,
        [self] {
            if (BouncingBall* b = self.Get())
                b->Rise();
        },
        UIAnim::EaseType::Curve);
}
