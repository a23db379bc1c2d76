/*
 * Listens to the button or toggle on the same object and, on a press, plays the clip and blocks
 * the control until a delayed reset. InBlock records that the reset is still due, so enabling the
 * object again can finish it early.
 */
#include "GameCommon/Common/View/UI/ButtonSFX.h"

#include "GameCommon/Common/Audio/AudioManager.h"
#include "GameCommon/Common/Resource/GameResourceManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

HOP_REGISTER(ButtonSFX)

void ButtonSFX::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("clip", clip);
}

void ButtonSFX::LoadAudio() {
    // A clip that is already set, by reflection or by the setter, is kept; the default only fills
    // a gap.
    if (!clip)
        clip = GameResourceManager::LoadUIAudio("sound_click_ui");
}

void ButtonSFX::OnCreate() {
    LoadAudio();
}

void ButtonSFX::OnEnabled() {
    // A block cut short by disabling the control ends here, so the control never stays dead.
    if (InBlock)
        OnReset();
}

void ButtonSFX::OnFirstFrame() {
    // The listeners are held by the controls, so they capture a Ref and check it instead of
    // relying on this component still existing.
    engine::Ref<ButtonSFX> self(this);
    m_Button = Get<engine::Button>();
    m_Toggle = Get<engine::Toggle>();
    if (engine::Button* b = m_Button.Get())
        b->onClick.AddListener([self] {
            if (ButtonSFX* s = self.Get())
                s->OnClick();
        });
    if (engine::Toggle* t = m_Toggle.Get())
        t->onValueChanged.AddListener([self](bool on) {
            if (ButtonSFX* s = self.Get())
                s->OnToggleChanged(on);
        });
}

void ButtonSFX::Block() {
    InBlock = true;
    if (engine::Button* b = m_Button.Get())
        b->SetInteractable(false);
    if (engine::Toggle* t = m_Toggle.Get())
        t->SetInteractable(false);
    // The reset undoes both SetInteractable calls above and clears InBlock.
    Invoke(Interval, [this] { OnReset(); });
    if (AudioManager* am = AudioManager::instance())
        am->Play(clip);
}

void ButtonSFX::OnClick() {
    if (m_Button)
        Block();
}

void ButtonSFX::OnToggleChanged(bool isOn) {
    // Only switching on counts as a press; switching off neither plays the clip nor blocks the
    // toggle.
    if (m_Toggle && isOn)
        Block();
}

void ButtonSFX::OnReset() {
    InBlock = false;
    if (engine::Button* b = m_Button.Get())
        b->SetInteractable(true);
    if (engine::Toggle* t = m_Toggle.Get())
        t->SetInteractable(true);
}
