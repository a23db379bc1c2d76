#pragma once
// A number label that counts up to a new value over about half a second (30 frames for a rise of 30 or
// more, one unit a frame below that), with a prefix, a suffix and an optional number of decimals.
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {
class Text;
}

class NumShow : public engine::Component {
    HOP_COMPONENT(NumShow, engine::Component)
  public:
    std::string prefix;
    std::string suffix;
    bool playDefaultAudio = false; // template flag
    int testAddNum = 100;

    void Init(float num, std::string prexStr, std::string suffStr, int round);
    float num() const { return m_Num; }
    void num(float value);
    void SetTextColor(engine::Color color);
    // The label text for a value (prefix, the number as m_Round says, suffix).
    std::string Format(float v) const;
    // Adds testAddNum to num (a developer's check of the count, bound by name).
    void TestAdd() { num(m_Num + static_cast<float>(testAddNum)); }

    void OnCreate() override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    engine::Routine Count(float from, float to, float step);
    void SetText(float v);

    engine::Ref<engine::Text> m_NumText;
    float m_CurShowNum = 0;
    float m_Num = -1;
    int m_Round = 0;
};
