/*
 * Shows a number over the level and moves it frame by frame. Init sets the text, colour and first
 * position, then starts at most one routine: Rise when moveUp is set, otherwise Follow when follow
 * is set. Both read the reference and the converter stored by the base Init, so that call comes
 * first. OnFirstFrame adds the component that limits the number's life.
 */
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/NumInfo.h"

#include <algorithm>

#include "GameCommon/Common/Utility/SelfDestroy.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

HOP_REGISTER(NumInfo)

void NumInfo::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("addColor", addColor);
    v.Field("minusColor", minusColor);
    v.Field("numText", numText);
    v.Field("m_Curve", m_Curve);
}

void NumInfo::Init(int showNum, engine::Transform* refer, WorldToUIPos worldToUIPosFunc,
                   engine::Vec3 targetUVPos, bool follow, bool moveUp, const std::string& pre,
                   engine::Color color) {
    BattleWidgetInfo::Init(refer, worldToUIPosFunc);
    m_TargetUVPos = targetUVPos;
    if (engine::Text* t = numText.Get()) {
        if (showNum < 0) {
            t->SetText(std::to_string(showNum));
            t->color = minusColor;
        } else {
            t->SetText(pre + std::to_string(showNum));
            t->color = addColor;
        }
        // A colour with alpha above 0 replaces the one chosen by sign; alpha 0 keeps the sign's
        // colour.
        if (color.a > 0)
            t->color = color;
    }
    if (refer && m_WorldToUIPosFunc)
        GetTransform().SetPosition(m_WorldToUIPosFunc(refer->Position(), engine::Vec3(0, 0, 0)));
    // An inactive number gets its text and place but no routine.
    if (!Owner()->ActiveInHierarchy())
        return;
    if (moveUp)
        StartRoutine(Rise(3, follow));
    else if (follow)
        StartRoutine(Follow());
}

void NumInfo::OnFirstFrame() {
    Owner()->Add<SelfDestroy>()->lifeTime = 2;
}

engine::Routine NumInfo::Follow() {
    while (true) {
        co_await engine::NextFrame{};
        engine::SceneObject* r = m_Reference.Get();
        if (r && m_WorldToUIPosFunc)
            SetPosition(Get<engine::RectTransform>(),
                        m_WorldToUIPosFunc(r->GetTransform().Position(), engine::Vec3(0, 0, 0)));
    }
}

engine::Routine NumInfo::Rise(float duration, bool follow) {
    if (!m_WorldToUIPosFunc)
        co_return;
    float timer = 0;
    while (timer <= duration) {
        engine::SceneObject* r = m_Reference.Get();
        // With follow, the number eases towards the reference's UI point plus the offset. Without
        // it, the base is the number's own position, so the target moves along with it.
        engine::Vec3 base = follow && r
                                ? m_WorldToUIPosFunc(r->GetTransform().Position(), engine::Vec3(0, 0, 0))
                                : GetTransform().Position();
        engine::Vec3 target = base + m_TargetUVPos;
        timer += engine::Time::Delta();
        const float h = m_Curve.Evaluate(timer / duration);
        engine::Vec3 cur = GetTransform().Position();
        // The curve value sets how much of the remaining height is covered in this frame: h 0.5
        // with a delta of 0.02 gives k 0.1, so a gap of 50 closes by 5. The clamp keeps a long
        // frame from overshooting the target.
        const float k = std::clamp(h * 10 * engine::Time::Delta(), 0.f, 1.f);
        SetPosition(Get<engine::RectTransform>(), engine::Vec3(target.x, cur.y + (target.y - cur.y) * k, 0));
        co_await engine::NextFrame{};
    }
}
