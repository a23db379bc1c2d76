#pragma once
// The game's HUD: turns the touch surface's press, hold steps and release into the controller's throw input,
// starts play by a one-second hold (at once on the first-play level), shows the course progress bar, one icon
// per segment and the coins, mirrors the tutorial's hints, and applies the swing tuning at the start of every
// level. The tuning values are statics, so a change made on the debug panel lasts for the run of the app.
#include <vector>

#include "GameCommon/SceneCommon/Battle/BattleSceneUI/BattleMainUI.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Slider;
class Text;
class Toggle;
} // namespace engine
class BattleJoinPad;
class HoppingBattleController;

class HoppingBattleMainUI : public BattleMainUI {
    HOP_COMPONENT(HoppingBattleMainUI, BattleMainUI)
  public:
    engine::Ref<engine::RectTransform> finger;
    engine::Ref<engine::RectTransform> finger1;
    engine::Ref<engine::SceneObject> debugObj;
    engine::Ref<engine::Text> switchDropDownText;
    std::vector<engine::Ref<engine::SceneObject>> UIs;
    engine::Ref<BattleJoinPad> touchPad;
    engine::Ref<engine::SceneObject> tu1, tu2, tu3, tu4;
    engine::Ref<engine::SceneObject> Endtu;
    engine::Ref<engine::Slider> _slider;
    engine::Ref<engine::Slider> program_Slider;
    static inline float s_SliderValue = 0;
    engine::Ref<engine::Image> circle;
    engine::Ref<engine::SceneObject> Introid1, Introid2, Introid3, Introid4;
    engine::Ref<engine::SceneObject> Timu, Program;
    engine::Ref<engine::Text> cointext;
    static inline float SpeedValue = 5;
    engine::Ref<engine::Button> speedButtonjia, speedButtonjian;
    engine::Ref<engine::Text> speedText;
    static inline float forceSpeedValue = 5;
    engine::Ref<engine::Button> forcespeedButtonjia, forcespeedButtonjian;
    engine::Ref<engine::Text> forcespeedText;
    engine::Ref<engine::Toggle> _toggle;
    engine::Ref<engine::Toggle> _OnChangetoggle;
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::SceneObject> _headobj;
    engine::Ref<engine::Text> TouchStart;
    engine::Ref<engine::SceneObject> anzhutishi;
    engine::Ref<engine::SceneObject> levelSelectBtn;
    engine::Ref<engine::SceneObject> MaskandText;
    static inline bool s_HideUI = false;
    engine::Ref<engine::SceneObject> coinIcon; // the counter's icon, where a result's coins fly to

    HoppingBattleController* controller() const;
    // The swing tuning of the statics, as every level starts with it.
    static void ApplyTuning(HoppingBattleController& c);
    // Restores the statics to the game's normal feel (the start of a run).
    static void ResetTuning();
    bool playStarted() const;
    float touchTimer() const { return m_TouchTimer; }

    void Init(BattleController* mController) override;
    void speedJia();
    void speedJian();
    void forcespeedJia();
    void forcespeedJian();
    void SetToggle(bool V);
    void SetnorandoneChange(bool isa);
    void OnSliderValueChange(float value);
    void HideUI();
    void ShowUI();

    engine::SceneObject* coinTarget() const override { return coinIcon.Get(); }
    // A level's reward arrives by flight: while a result screen is up, a rise of the coins waits for its
    // coins (CoinsArrive) instead of showing at once, or shows after a few seconds when none come.
    void CoinsArrive(int amount) override;
    int shownCoins() const { return m_ShownCoins; }

    void OnPointerDown(engine::Vec3 position);
    void OnPointerMove(engine::Vec2 dir);
    void OnPointerUp(engine::Vec3 position);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnDestroyed() override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    static inline bool IsOn = true;
    static inline bool norandoneIsOn = false;
    bool firstLevel() const;
    void UpdateSegmentIcons();
    void MirrorTutorial();
    void Waitfinger();

    float firstTimeTouchTime = 1;
    float m_TouchTimer = 0;
    float timers = 2.4f;
    bool isfirst = true;
    int FingerFrameCount = 0;
    bool IsFirst = true;
    bool Isend = false;
    int m_CoinSub = 0;
    void OnCoinsChanged(int coins);
    void ShowCoins(int coins);
    int m_ShownCoins = 0;
    int m_CoinTarget = 0;
    double m_CoinsHeldSince = -1; // real time; -1: no reward on its way
};
