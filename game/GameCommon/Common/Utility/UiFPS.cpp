/*
 * Counts the frames that pass between two refreshes of a label and writes the rate into it as a
 * whole number, rounded down. A label that was not assigned is looked up on the same object.
 */
#include "GameCommon/Common/Utility/UiFPS.h"

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

using namespace engine;

HOP_REGISTER(UiFPS)

void UiFPS::OnFirstFrame() {
    Time::SetTargetFrameRate(60);
    if (!m_Text)
        m_Text = Get<Text>();
}

void UiFPS::OnFrame() {
    m_CurTime += Time::Delta();
    if (m_CurTime < 0.5f)
        return;
    m_CurTime = 0;
    const int frameCount = Time::FrameCount();
    // With 30 frames since the last refresh and m_UpdateTime at 0.5, this gives 30 / 0.5 = 60.
    const int fps =
        static_cast<int>(std::floor(static_cast<float>(frameCount - m_LastFrameCount) / m_UpdateTime));
    m_LastFrameCount = frameCount;
    if (!m_Text)
        m_Text = Get<Text>();
    if (Text* t = m_Text.Get())
        t->SetText(std::to_string(fps));
}

void UiFPS::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("m_Text", m_Text);
    v.Field("m_UpdateTime", m_UpdateTime);
}
