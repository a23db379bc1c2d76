/*
 * Shows a number in a label and animates rises frame by frame. Setting a new value starts a
 * routine that steps from the previous value to the new one, and each step goes through Format,
 * which cuts off surplus decimals and adds the prefix and suffix. Init sets a value at once,
 * without counting.
 */
#include "GameCommon/Common/View/UI/NumShow.h"

#include <cmath>
#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

HOP_REGISTER(NumShow)

void NumShow::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("m_NumText", m_NumText);
    v.Field("m_CurShowNum", m_CurShowNum);
    v.Field("m_Num", m_Num);
    v.Field("prefix", prefix);
    v.Field("suffix", suffix);
    v.Field("m_Round", m_Round);
    v.Field("playDefaultAudio", playDefaultAudio);
    v.Field("testAddNum", testAddNum);
}

void NumShow::OnCreate() {
    if (!m_NumText)
        m_NumText = Get<engine::Text>();
}

void NumShow::Init(float value, std::string prexStr, std::string suffStr, int round) {
    m_CurShowNum = value;
    m_Num = value;
    prefix = std::move(prexStr);
    suffix = std::move(suffStr);
    m_Round = round;
    SetText(value);
}

void NumShow::num(float value) {
    // m_Num starts at -1, so a first value of 0 still counts as a change and gets written.
    if (value == m_Num)
        return;
    const float d = value - m_Num;
    m_Num = value;
    // A rise of 90 takes steps of 90 / 30 = 3, and a rise of 12 takes steps of 1. A fall also gets
    // step 1, but Count's loop then never runs and the new value appears at once. An inactive
    // label is written directly.
    if (Owner()->ActiveInHierarchy())
        StartRoutine(Count(m_CurShowNum, value, d < 30 ? 1.f : d / 30.f));
    else
        SetText(value);
    m_CurShowNum = value;
}

engine::Routine NumShow::Count(float from, float to, float step) {
    float cur = from;
    while (cur < to) {
        cur += step;
        SetText(cur);
        co_await engine::NextFrame{};
    }
    // Steps can pass the target: 0 to 2.5 shows 1, 2, 3, so the exact value is written last.
    SetText(to);
}

void NumShow::SetTextColor(engine::Color color) {
    if (engine::Text* t = m_NumText.Get())
        t->color = color;
}

std::string NumShow::Format(float v) const {
    // A negative m_Round blanks the label, prefix and suffix included.
    if (m_Round < 0)
        return {};
    if (m_Round == 0)
        return prefix + std::to_string(static_cast<long long>(std::trunc(v))) + suffix;
    // With m_Round 2, f is 100: 1.239 becomes 123.9, is cut to 123 and shows as 1.23, while 1.5
    // shows as 1.5 without a padding zero.
    long long f = 1;
    for (int i = 0; i < m_Round; ++i)
        f *= 10;
    // The whole part of v x f, divided again: n decimals, truncated, in the shortest general form.
    const double n = static_cast<double>(static_cast<long long>(std::trunc(static_cast<double>(v) * f))) / f;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.7g", n);
    return prefix + buf + suffix;
}

void NumShow::SetText(float v) {
    if (engine::Text* t = m_NumText.Get())
        t->text = Format(v);
}
