/*
 * Links the touch pad and tuning controls to the battle controller and shows the state of play.
 * Touches arrive through callbacks set in OnCreate: before play starts a hold charges the start,
 * afterwards press, drag and release go on to the controller. Init picks the first-level or
 * ordinary layout; from then on OnFrame mirrors the tutorial driver's flags and OnPhysicsStep
 * updates progress and segment icons. Tuning values are kept here and handed over by ApplyTuning.
 * The coin count can lag behind the profile while a reward flies in.
 */
#include "GameScene/Battle/UI/HoppingBattleMainUI.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "GameCommon/Common/Utility/Extensions.h"
#include "GameCommon/Common/View/UI/Words.h"
#include "GameCommon/SceneCommon/GameApp/Game.h"
#include "GameCommon/SceneCommon/Result/ResultUIDisplayController.h"
#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "GameScene/Battle/UI/BattleJoinPad.h"
#include "GameScene/Battle/UI/NewPeopelControl.h"
#include "GameScene/Battle/UI/TouchSanControl.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBinding.h"

HOP_REGISTER(HoppingBattleMainUI)
HOP_METHOD(HoppingBattleMainUI, speedJia)
HOP_METHOD(HoppingBattleMainUI, speedJian)
HOP_METHOD(HoppingBattleMainUI, forcespeedJia)
HOP_METHOD(HoppingBattleMainUI, forcespeedJian)
HOP_METHOD(HoppingBattleMainUI, HideUI)
HOP_METHOD(HoppingBattleMainUI, ShowUI)
HOP_VALUE_METHOD(HoppingBattleMainUI, SetToggle)
HOP_VALUE_METHOD(HoppingBattleMainUI, SetnorandoneChange)
HOP_VALUE_METHOD(HoppingBattleMainUI, OnSliderValueChange)

void HoppingBattleMainUI::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("finger", finger);
    v.Field("finger1", finger1);
    v.Field("debugObj", debugObj);
    v.Field("switchDropDownText", switchDropDownText);
    v.Field("UIs", UIs);
    v.Field("touchPad", touchPad);
    v.Field("tu1", tu1);
    v.Field("tu2", tu2);
    v.Field("tu3", tu3);
    v.Field("tu4", tu4);
    v.Field("Endtu", Endtu);
    v.Field("_slider", _slider);
    v.Field("program_Slider", program_Slider);
    v.Field("circle", circle);
    v.Field("Introid1", Introid1);
    v.Field("Introid2", Introid2);
    v.Field("Introid3", Introid3);
    v.Field("Introid4", Introid4);
    v.Field("Timu", Timu);
    v.Field("Program", Program);
    v.Field("cointext", cointext);
    v.Field("speedButtonjia", speedButtonjia);
    v.Field("speedButtonjian", speedButtonjian);
    v.Field("speedText", speedText);
    v.Field("forcespeedButtonjia", forcespeedButtonjia);
    v.Field("forcespeedButtonjian", forcespeedButtonjian);
    v.Field("forcespeedText", forcespeedText);
    v.Field("_toggle", _toggle);
    v.Field("_OnChangetoggle", _OnChangetoggle);
    v.Field("_image", _image);
    v.Field("_headobj", _headobj);
    v.Field("TouchStart", TouchStart);
    v.Field("anzhutishi", anzhutishi);
    v.Field("levelSelectBtn", levelSelectBtn);
    v.Field("MaskandText", MaskandText);
    v.Field("coinIcon", coinIcon);
}

namespace {
// Accepts an unset reference, so the callers below need no check for optional parts of the layout.
void Show(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (engine::SceneObject* p = o.Get())
        p->SetActive(on);
}
engine::SceneObject* ChildOf(const engine::Ref<engine::SceneObject>& o, int i) {
    engine::SceneObject* p = o.Get();
    engine::Transform* c = p ? p->GetTransform().Child(i) : nullptr;
    return c ? &c->Owner() : nullptr;
}
// Showing also enables the pulse component again, in case it was switched off earlier; hiding
// leaves the component's own state alone.
void ShowPulse(engine::SceneObject* o, bool on) {
    if (!o)
        return;
    o->SetActive(on);
    if (on)
        if (auto* pulse = o->Get<TouchSanControl>())
            pulse->SetEnabled(true);
}
// The shortest decimal form of a tuning value (6, 4.5).
std::string Short(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
void SetText(const engine::Ref<engine::Text>& t, std::string s) {
    if (engine::Text* p = t.Get())
        p->SetText(std::move(s));
}
void SetFill(const engine::Ref<engine::Image>& i, float amount) {
    if (engine::Image* p = i.Get())
        p->SetFillAmount(amount);
}

// The tutorial driver is found by the controller as a plain component; its hint flags are read by their
// stored names.
class BoolReader : public engine::FieldVisitor {
  public:
    explicit BoolReader(const char* name) : m_Name(name) {}
    // Matches the type as well as the name, because the cast from void* is valid only for a real
    // bool field. The pointer leads into the visited component, so it must be read while that
    // component lives.
    void Visit(const char* name, void* field, const engine::FieldType& type) override {
        if (std::string_view(name) == m_Name && dynamic_cast<const engine::FieldTypeOf<bool>*>(&type))
            value = static_cast<bool*>(field);
    }
    bool* value = nullptr;

  private:
    std::string_view m_Name;
};
// A missing driver, an unknown name and a field of another type all read as false. Each call
// visits the driver's fields afresh, so the answer is current.
bool Flag(engine::Component* driver, const char* name) {
    if (!engine::Exists(driver))
        return false;
    BoolReader r(name);
    driver->Reflect(r);
    return r.value && *r.value;
}
} // namespace

// Gives null for a battle controller of another type as well as for none, so callers check the
// result before use.
HoppingBattleController* HoppingBattleMainUI::controller() const {
    return dynamic_cast<HoppingBattleController*>(battleController());
}

bool HoppingBattleMainUI::playStarted() const {
    BattleController* c = battleController();
    return c && c->GameStarted();
}

bool HoppingBattleMainUI::firstLevel() const {
    // A level 0 that could not be built has no lesson to give.
    BattleController* c = battleController();
    return c && c->mapId == 0 && c->battle3DScene();
}

// Brings a controller in line with the values held here. The slider's value is not among them;
// OnSliderValueChange passes that one on.
void HoppingBattleMainUI::ApplyTuning(HoppingBattleController& c) {
    c.Setspeed(SpeedValue);
    c.SetForeceVertical(forceSpeedValue);
    c.SetDir(IsOn);
    c.IsCan = norandoneIsOn;
}

// Changes only the stored values. A running controller keeps its settings until ApplyTuning is
// called again, as Init does.
void HoppingBattleMainUI::ResetTuning() {
    s_SliderValue = 0;
    IsOn = true;
    norandoneIsOn = false;
    SpeedValue = 5;
    forceSpeedValue = 5;
    s_HideUI = false;
}

void HoppingBattleMainUI::OnCreate() {
    Super::OnCreate();
    if (BattleJoinPad* pad = touchPad.Get()) {
        // The callbacks hold a Ref instead of this, so a pad that outlives the HUD finds null and
        // does nothing.
        engine::Ref<HoppingBattleMainUI> self(this);
        pad->onMove = [self](engine::Vec2 d) {
            if (auto* ui = self.Get())
                ui->OnPointerMove(d);
        };
        pad->onPointerDown = [self](engine::Vec3 p) {
            if (auto* ui = self.Get())
                ui->OnPointerDown(p);
        };
        pad->onPointerUp = [self](engine::Vec3 p) {
            if (auto* ui = self.Get())
                ui->OnPointerUp(p);
        };
    }
    Show(debugObj, false);
}

// Sets the starting layout first and restores the player's settings after it.
void HoppingBattleMainUI::Init(BattleController* mController) {
    Super::Init(mController);
    if (GameUser* u = Game::Instance() ? Game::Instance()->user() : nullptr)
        ShowCoins(u->coin());
    std::string hint;
    if (!firstLevel()) {
        Show(Introid1, false);
        Show(Introid2, false);
        Show(Introid3, false);
        Show(Introid4, false);
        hint = Words::Get("hud.hold");
        if (engine::Text* t = TouchStart.Get())
            t->Owner()->SetActive(true);
        Show(Program, true);
        Show(Timu, true);
        if (engine::Image* c = circle.Get())
            c->Owner()->SetActive(true);
        Show(anzhutishi, true);
        if (engine::Image* i = _image.Get())
            i->Owner()->SetActive(false);
        Show(_headobj, false);
    } else {
        Show(Introid1, true);
        Show(Introid2, false);
        Show(Introid3, false);
        Show(Introid4, false);
        // With a threshold of 0, the first hold step with a positive time already starts play in
        // OnPointerMove.
        firstTimeTouchTime = 0;
        hint = Words::Get("hud.tap");
        // The first hint card already says what to do ("press and hold"): one instruction at a time.
        if (engine::Text* t = TouchStart.Get())
            t->Owner()->SetActive(false);
        Show(Program, false);
        Show(Timu, false);
        if (engine::Image* c = circle.Get())
            c->Owner()->SetActive(false);
        Show(anzhutishi, false);
        if (engine::Image* i = _image.Get())
            i->Owner()->SetActive(true);
        Show(_headobj, true);
    }
    SetText(TouchStart, hint);
    // Must follow the layout choice above, which switches several of these objects on and would
    // otherwise undo the hiding.
    if (s_HideUI)
        HideUI();
    // A stored 0 counts as no choice, so the slider keeps the value it has in the scene. Like the
    // toggles below it is set without notifying, so restoring a control does not run its change
    // handler.
    if (s_SliderValue > 0)
        if (engine::Slider* s = _slider.Get())
            s->SetValueWithoutNotify(s_SliderValue);
    HoppingBattleController* c = controller();
    if (c)
        ApplyTuning(*c);
    SetText(speedText, Short(SpeedValue));
    SetText(forcespeedText, Short(forceSpeedValue));
    if (engine::Toggle* t = _toggle.Get())
        t->SetIsOnWithoutNotify(IsOn);
    if (engine::Toggle* t = _OnChangetoggle.Get())
        t->SetIsOnWithoutNotify(norandoneIsOn);
}

namespace {
constexpr double kCoinsWaitAtMost = 4; // seconds a reward's rise waits for its flying coins
}

// Records what is on screen, which is what OnCoinsChanged and CoinsArrive compare with, not the
// profile's count.
void HoppingBattleMainUI::ShowCoins(int coins) {
    m_ShownCoins = coins;
    SetText(cointext, std::to_string(coins));
}

// Decides whether a new count shows at once or is held back. With 100 on screen and a change to
// 130 while the result screen exists, 100 stays and 130 becomes the target. A fall, or a rise
// without that screen, shows immediately.
void HoppingBattleMainUI::OnCoinsChanged(int coins) {
    // The result screen is opened before the reward is added, and its coins fly here.
    if (coins > m_ShownCoins && GetScene().Find<ResultUIDisplayController>()) {
        m_CoinTarget = coins;
        m_CoinsHeldSince = engine::Time::RealSinceStart();
        return;
    }
    // A negative time means that nothing is held. Setting it here also drops an earlier held rise,
    // so coins still in flight can't change the number afterwards.
    m_CoinsHeldSince = -1;
    ShowCoins(coins);
}

// Raises the shown count by the coins that have landed, never past the target. From 100 towards
// 130, an arrival of 20 shows 120; another 20 stops at 130 and ends the hold. Negative amounts
// count as 0, and arrivals with nothing held are ignored.
void HoppingBattleMainUI::CoinsArrive(int amount) {
    if (m_CoinsHeldSince < 0)
        return;
    const int shown = std::min(m_CoinTarget, m_ShownCoins + std::max(0, amount));
    ShowCoins(shown);
    if (shown >= m_CoinTarget)
        m_CoinsHeldSince = -1;
}

void HoppingBattleMainUI::OnDestroyed() {
    // 0 stands for no subscription, as when the HUD is destroyed before its first frame.
    if (m_CoinSub)
        GameUser::onUpdateCoin.Remove(m_CoinSub);
    m_CoinSub = 0;
    Super::OnDestroyed();
}

void HoppingBattleMainUI::OnFirstFrame() {
    Super::OnFirstFrame();
    // The coin count follows the profile; a level's reward shows as its coins arrive.
    engine::Ref<HoppingBattleMainUI> me(this);
    // The event belongs to GameUser and not to this HUD, so the subscription has to be removed in
    // OnDestroyed; the Ref covers a call that comes when the HUD is gone.
    m_CoinSub = GameUser::onUpdateCoin.Add([me](int32_t v) {
        if (HoppingBattleMainUI* hud = me.Get())
            hud->OnCoinsChanged(v);
    });
    // Touches are kept out while the camera makes its opening move; OnFrame switches the pad on
    // again once the flag clears.
    if (m_InCamStartMove)
        if (BattleJoinPad* pad = touchPad.Get())
            pad->Owner()->SetActive(false);
    engine::Ref<HoppingBattleMainUI> self(this);
    auto bind = [&](const engine::Ref<engine::Button>& b, void (HoppingBattleMainUI::*op)()) {
        // The listener copies self and op because it runs long after this function and its locals
        // are gone.
        if (engine::Button* p = b.Get())
            p->onClick.AddListener([self, op] {
                if (auto* ui = self.Get())
                    (ui->*op)();
            });
    };
    bind(speedButtonjia, &HoppingBattleMainUI::speedJia);
    bind(speedButtonjian, &HoppingBattleMainUI::speedJian);
    bind(forcespeedButtonjia, &HoppingBattleMainUI::forcespeedJia);
    bind(forcespeedButtonjian, &HoppingBattleMainUI::forcespeedJian);
    if (engine::Toggle* t = _toggle.Get())
        t->onValueChanged.AddListener([self](bool v) {
            if (auto* ui = self.Get())
                ui->SetToggle(v);
        });
    if (engine::Toggle* t = _OnChangetoggle.Get())
        t->onValueChanged.AddListener([self](bool v) {
            if (auto* ui = self.Get())
                ui->SetnorandoneChange(v);
        });
}

// The stored value changes even without a controller, so a click made before one exists still
// counts when Init applies the tuning. The other three step methods work in the same way.
void HoppingBattleMainUI::speedJia() {
    SpeedValue += 1;
    if (HoppingBattleController* c = controller())
        c->Setspeed(SpeedValue);
    SetText(speedText, Short(SpeedValue));
}
void HoppingBattleMainUI::speedJian() {
    SpeedValue -= 1;
    if (HoppingBattleController* c = controller())
        c->Setspeed(SpeedValue);
    SetText(speedText, Short(SpeedValue));
}
void HoppingBattleMainUI::forcespeedJia() {
    forceSpeedValue += 1;
    if (HoppingBattleController* c = controller())
        c->SetForeceVertical(forceSpeedValue);
    SetText(forcespeedText, Short(forceSpeedValue));
}
void HoppingBattleMainUI::forcespeedJian() {
    forceSpeedValue -= 1;
    if (HoppingBattleController* c = controller())
        c->SetForeceVertical(forceSpeedValue);
    SetText(forcespeedText, Short(forceSpeedValue));
}
void HoppingBattleMainUI::SetToggle(bool V) {
    IsOn = V;
    if (HoppingBattleController* c = controller())
        c->SetDir(V);
}
void HoppingBattleMainUI::SetnorandoneChange(bool isa) {
    norandoneIsOn = isa;
    if (HoppingBattleController* c = controller())
        c->IsCan = isa;
}
void HoppingBattleMainUI::OnSliderValueChange(float value) {
    // Remembered so that Init can put the slider back to this position.
    s_SliderValue = value;
    if (HoppingBattleController* c = controller())
        c->SetPlayerControlVertical(value);
}

void HoppingBattleMainUI::HideUI() {
    for (auto& o : UIs)
        Show(o, false);
    // Comes after the loop, so the button is visible even if it is also listed in UIs. ShowUI
    // relies on the same order for the two objects it hides.
    Show(levelSelectBtn, true);
    if (engine::Text* t = cointext.Get())
        if (engine::SceneObject* p = t->Owner()->Parent())
            p->SetActive(false);
}

void HoppingBattleMainUI::ShowUI() {
    for (auto& o : UIs)
        Show(o, true);
    Show(MaskandText, false);
    Show(levelSelectBtn, false);
    if (engine::Text* t = cointext.Get())
        if (engine::SceneObject* p = t->Owner()->Parent())
            p->SetActive(true);
}

void HoppingBattleMainUI::OnPointerDown(engine::Vec3 position) {
    Show(anzhutishi, false);
    // Before play starts, a press only removes the hint. The controller hears of it later, when
    // OnPointerMove has counted the hold long enough.
    if (!playStarted())
        return;
    if (HoppingBattleController* c = controller())
        c->OnPointerDown(position);
    if (firstLevel()) {
        Show(_headobj, false);
        if (engine::Image* i = _image.Get())
            i->Owner()->SetActive(true);
        ShowPulse(ChildOf(Introid1, 2), true);
        HoppingBattleController* c = controller();
        if (c && Flag(c->newpeoplecontrol(), "IsAgain"))
            ShowPulse(ChildOf(Introid3, 1), true);
    }
}

// Runs for each hold step, even when the finger rests, which is why it can measure time. During
// play it forwards the drag; before play it charges the start circle.
void HoppingBattleMainUI::OnPointerMove(engine::Vec2 dir) {
    HoppingBattleController* c = controller();
    const float step = engine::Time::Delta();
    if (playStarted()) {
        if (firstLevel()) {
            m_TouchTimer += step;
            // The fill is the held share of timers, capped at 1. With timers at 1.9, a hold of
            // 0.95 s fills half the image.
            SetFill(_image, m_TouchTimer > timers ? 1.f : m_TouchTimer / timers);
        }
        if (c)
            c->OnPointerMove(engine::Vec3(dir.x, dir.y, 0));
        if (engine::SceneObject* o = ChildOf(Introid1, 2))
            o->SetActive(true);
        return;
    }
    m_TouchTimer += step;
    // The circle takes the seconds directly as its fill, so half a second shows as half a circle,
    // whatever the threshold is.
    SetFill(circle, m_TouchTimer);
    if (m_TouchTimer > firstTimeTouchTime) {
        SetFill(circle, 1);
        OnClickStart();
        // The press itself came before play and was not forwarded, so it is delivered now; the
        // controller then sees a press before the drags and the release of this same touch.
        if (c)
            c->OnPointerDown(engine::Vec3(dir.x, dir.y, 0));
    }
}

void HoppingBattleMainUI::OnPointerUp(engine::Vec3 position) {
    Show(anzhutishi, true);
    HoppingBattleController* c = controller();
    if (c)
        c->OnPointerUp(position);
    if (!firstLevel()) {
        // A press let go too early starts from zero next time. The first level returns later and
        // keeps its timer, which MirrorTutorial clears when the third card is up.
        m_TouchTimer = 0;
        SetFill(circle, 0);
        return;
    }
    Show(_headobj, true);
    if (engine::Image* i = _image.Get())
        i->Owner()->SetActive(false);
    if (c && Flag(c->newpeoplecontrol(), "IsAgain"))
        if (engine::SceneObject* o = ChildOf(Introid3, 1))
            o->SetActive(false);
    // The hold line ("keep holding") says what the finger does, so it goes with every release, the one that
    // ends the tap that started play included.
    if (playStarted()) {
        isfirst = false;
        if (engine::SceneObject* o = ChildOf(Introid1, 2))
            o->SetActive(false);
    }
}

// Picks one child of each icon from the codes in CollisonNumber. Segment k is left as it is until
// 20 + k appears; then 10 + k selects child 1, else k selects child 3, else child 2 is shown. For
// k = 2, the codes 22 and 2 give child 3, and adding 12 changes that to child 1.
void HoppingBattleMainUI::UpdateSegmentIcons() {
    HoppingBattleController* c = controller();
    if (!c)
        return;
    auto has = [&](int code) {
        for (int v : c->CollisonNumber)
            if (v == code)
                return true;
        return false;
    };
    engine::Ref<engine::SceneObject>* icons[] = {&tu1, &tu2, &tu3, &tu4};
    for (int k = 1; k <= 4; ++k) {
        engine::SceneObject* tu = icons[k - 1]->Get();
        if (!tu || !has(20 + k))
            continue;
        const int shown = has(10 + k) ? 1 : has(k) ? 3 : 2;
        // One icon per segment: a code that arrives later replaces the icon instead of adding a second.
        for (int i = 0; i < tu->GetTransform().ChildCount(); ++i)
            tu->GetTransform().Child(i)->Owner().SetActive(i == shown);
    }
}

void HoppingBattleMainUI::OnPhysicsStep() {
    HoppingBattleController* c = controller();
    if (!c)
        return;
    if (engine::Slider* s = program_Slider.Get())
        s->SetValueWithoutNotify(c->programvalue);
    UpdateSegmentIcons();
    // Runs after the normal update, so code 5 overrides programvalue and sets the bar to 1.
    for (int v : c->CollisonNumber)
        if (v == 5) {
            if (engine::Slider* s = program_Slider.Get())
                s->SetValueWithoutNotify(1);
            break;
        }
}

// The driver's flags decide which cards are visible, and they are applied on each frame, so a card
// switched elsewhere is soon corrected. Without a driver the cards stay as Init left them.
void HoppingBattleMainUI::MirrorTutorial() {
    HoppingBattleController* c = controller();
    engine::Component* driver = c ? c->newpeoplecontrol() : nullptr;
    if (!engine::Exists(driver))
        return;
    Show(Introid1, Flag(driver, "introid1"));
    Show(Introid2, Flag(driver, "introid2"));
    if (Flag(driver, "introid3")) {
        // "Hold again" applies once the ball is back on the guided swing, not while it still flies.
        const auto* lesson = dynamic_cast<const NewPeopelControl*>(driver);
        Show(Introid3, !lesson || lesson->OnGuidedSwing());
        // Repeats on each frame until IsAgain is set, holding the timer at zero so that the second
        // exercise fills from empty over 1.9 s. Clearing IsFirst then lets the timer run.
        if (IsFirst) {
            m_TouchTimer = 0;
            SetFill(circle, 0);
            timers = 1.9f;
            // Its hold line comes with the press (OnPointerDown), not before it.
            if (Flag(driver, "IsAgain"))
                IsFirst = false;
        }
    } else {
        Show(Introid3, false);
    }
    if (Flag(driver, "introid4")) {
        Show(Introid4, true);
        Isend = true;
    } else {
        Show(Introid4, false);
        // Isend remembers that the fourth card has been up. Once it goes, both objects are hidden
        // on each frame, which also undoes OnPointerUp showing _headobj again.
        if (Isend) {
            Show(_headobj, false);
            if (engine::Image* i = _image.Get())
                i->Owner()->SetActive(false);
        }
    }
}

void HoppingBattleMainUI::Waitfinger() {
    if (engine::RectTransform* f = finger1.Get())
        f->Owner()->SetActive(false);
}

void HoppingBattleMainUI::OnFrame() {
    Super::OnFrame();
    // The fallback for coins that don't arrive: past the limit the full target is shown and the
    // hold ends, so the number can't stay behind.
    if (m_CoinsHeldSince >= 0 && engine::Time::RealSinceStart() - m_CoinsHeldSince > kCoinsWaitAtMost) {
        m_CoinsHeldSince = -1;
        ShowCoins(m_CoinTarget);
    }
    MirrorTutorial();
    if (!m_InCamStartMove)
        if (BattleJoinPad* pad = touchPad.Get(); pad && !pad->Owner()->ActiveSelf())
            pad->Owner()->SetActive(true);
    engine::RectTransform* f = finger.Get();
    engine::Input& input = engine::Input::Of(GetScene());
    // The on-screen finger appears only while the HUD is hidden and the pointer is down.
    if (f && s_HideUI && input.PointerHeld()) {
        if (!f->Owner()->ActiveSelf()) {
            FingerFrameCount = 0;
            Show(MaskandText, true);
            f->Owner()->SetActive(true);
        }
        if (engine::Camera* cam = uiCamera()) {
            engine::Vec2 p = input.PointerPosition();
            // The pointer is in screen coordinates, so it is converted through the UI camera
            // before either finger is placed.
            engine::Vec3 world = cam->ScreenToWorldPoint(engine::Vec3(p.x, p.y, 0));
            Extensions::SetUIPosition(f, world);
            if (engine::RectTransform* f1 = finger1.Get()) {
                f1->Owner()->SetActive(true);
                Extensions::SetUIPosition(f1, world);
            }
        }
    } else if (f && f->Owner()->ActiveSelf() && s_HideUI) {
        Show(MaskandText, false);
        Invoke(0.4f, [this] { Waitfinger(); });
        ++FingerFrameCount;
    }
    // Done last and whichever branch ran, so finger1 ends the frame exactly where finger is.
    if (f)
        if (engine::RectTransform* f1 = finger1.Get())
            f1->GetTransform().SetPosition(f->GetTransform().Position());
}
