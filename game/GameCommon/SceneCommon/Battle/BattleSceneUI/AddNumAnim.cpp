/*
 * Shows a signed number and slides its label from beginPos to endPos. Each call to Show sets text
 * and colour, puts the label back at the start and then hands the movement to a UIAnim on the same
 * object, which is found or added once and reused.
 */
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/AddNumAnim.h"

#include <string>

#include "GameCommon/Anim/UIAnim.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

HOP_REGISTER(AddNumAnim)

void AddNumAnim::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("addNumText", addNumText);
    v.Field("addColor", addColor);
    v.Field("minusColor", minusColor);
    v.Field("animTime", animTime);
    v.Field("animCurve", animCurve);
    v.Field("beginPos", beginPos);
    v.Field("endPos", endPos);
}

void AddNumAnim::Show(int num) {
    engine::Text* t = addNumText.Get();
    if (!t)
        return;
    // Negative numbers bring their own minus sign, so only the others get a prefix; 0 shows as
    // "+0" in addColor.
    t->SetText(num < 0 ? std::to_string(num) : "+" + std::to_string(num));
    t->color = num < 0 ? minusColor : addColor;
    auto* rect = t->Get<engine::RectTransform>();
    if (!rect)
        return;
    rect->SetAnchoredPosition(beginPos);
    if (!m_UIAnim) {
        m_UIAnim = Owner()->Get<UIAnim>();
        if (!m_UIAnim) {
            m_UIAnim = Owner()->Add<UIAnim>();
            // Only a UIAnim added here takes animCurve; one already on the object keeps its own
            // curve.
            m_UIAnim->curve = animCurve;
        }
    }
    // While the object is inactive no movement starts and the label rests at beginPos.
    if (Owner()->ActiveInHierarchy())
        m_UIAnim->RectMove(rect, endPos, animTime);
}
