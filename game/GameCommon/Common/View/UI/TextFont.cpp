/*
 * Looks up the Text on its own object when the template names none, then keeps it.
 */
#include "GameCommon/Common/View/UI/TextFont.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

HOP_REGISTER(TextFont)

void TextFont::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("m_Text", m_Text);
}

engine::Text* TextFont::text() {
    if (!m_Text)
        m_Text = Get<engine::Text>();
    return m_Text.Get();
}
