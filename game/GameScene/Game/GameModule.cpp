/*
 * Fills the type registry it is given with the game's types and with those of their methods that
 * are reached by a string instead of a direct call. Other code then goes through these entries:
 * TouchStart finds the HUD's type by name and calls its start operation by name, and
 * NewTriggerControl has a method run by name after a delay. Types go in by Add, methods without an
 * argument by AddMethod, and methods that take one value by AddValueMethod. Each method entry
 * comes after the Add of its own type. The function keeps no state, so its whole effect is on the
 * registry passed in.
 */
#include "GameScene/Game/GameModule.h"

#include "GameCommon/Anim/AnimBase.h"
#include "GameCommon/Anim/DelayAction.h"
#include "GameCommon/Anim/RendererAnim.h"
#include "GameCommon/Anim/RotateAnim.h"
#include "GameCommon/Anim/SelfRotate.h"
#include "GameCommon/Anim/TransformAnim.h"
#include "GameCommon/Anim/TranslateAnim.h"
#include "GameCommon/Anim/UIAnim.h"
#include "GameCommon/Common/Audio/AudioManager.h"
#include "GameCommon/Common/Audio/Pool.h"
#include "GameCommon/Common/DisplayController/DisplayController.h"
#include "GameCommon/Common/DisplayController/DisplayControllerNav.h"
#include "GameCommon/Common/Utility/CombineMesh.h"
#include "GameCommon/Common/Utility/SelfDestroy.h"
#include "GameCommon/Common/Utility/UiFPS.h"
#include "GameCommon/Common/View/UI/AdvertButton.h"
#include "GameCommon/Common/View/UI/AlphaShowHideUI.h"
#include "GameCommon/Common/View/UI/BattleWidgetInfoController.h"
#include "GameCommon/Common/View/UI/ButtonSFX.h"
#include "GameCommon/Common/View/UI/ChildGrid.h"
#include "GameCommon/Common/View/UI/DeviceScalerMatch.h"
#include "GameCommon/Common/View/UI/DisplayControllerSwitchAnimation.h"
#include "GameCommon/Common/View/UI/DragScroll.h"
#include "GameCommon/Common/View/UI/ImageSheetAnim.h"
#include "GameCommon/Common/View/UI/KeyListener.h"
#include "GameCommon/Common/View/UI/LabelShadow.h"
#include "GameCommon/Common/View/UI/MainSceneUIChangeAnim.h"
#include "GameCommon/Common/View/UI/NoticePanel.h"
#include "GameCommon/Common/View/UI/NumShow.h"
#include "GameCommon/Common/View/UI/SceneLoadingAnim.h"
#include "GameCommon/Common/View/UI/ShowHideUI.h"
#include "GameCommon/Common/View/UI/SliderAnim.h"
#include "GameCommon/Common/View/UI/TextFont.h"
#include "GameCommon/Common/View/UI/TextureSheetAnim.h"
#include "GameCommon/Common/View/UI/ToggleSwitch.h"
#include "GameCommon/Common/View/UI/UICommon.h"
#include "GameCommon/Common/View/UI/UIUtility.h"
#include "GameCommon/Common/View/UI/WidgetCache.h"
#include "GameCommon/Common/View/UI/Words.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/Battle3DScene.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/BattleCameraParent.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/BattleController.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/BattleMapEditorPositionSign.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/BoxColliderEntity.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/CapsuleColliderEntity.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/ColliderEntity.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/ColliderTrigger.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/TriggerColider.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/ViewEntity.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneDisplayController.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneEditorTest.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/AddNumAnim.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/BattleMainUI.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/BattleUIDisplayController.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/BattleUIWidgetInfoController.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/BattleWidgetInfo.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/GameSettingDisplayController.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/NumController.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/NumInfo.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/SettingUI.h"
#include "GameCommon/SceneCommon/Battle/EditorTestUI.h"
#include "GameCommon/SceneCommon/Battle/MapList/MapListDisplayController.h"
#include "GameCommon/SceneCommon/Battle/MapList/MapListItem.h"
#include "GameCommon/SceneCommon/Battle/MapList/MapListPanel.h"
#include "GameCommon/SceneCommon/GameApp/ConfigChannelData.h"
#include "GameCommon/SceneCommon/GameApp/DataConfig.h"
#include "GameCommon/SceneCommon/GameApp/Game.h"
#include "GameCommon/SceneCommon/Launch/BouncingBall.h"
#include "GameCommon/SceneCommon/Launch/LaunchPanel.h"
#include "GameCommon/SceneCommon/Launch/LaunchSceneDisplayController.h"
#include "GameCommon/SceneCommon/Result/ResultSceneUI.h"
#include "GameCommon/SceneCommon/Result/ResultUIDisplayController.h"
#include "GameCommon/SceneCommon/Result/Star.h"
#include "GameScene/Battle/Core/BallEntity.h"
#include "GameScene/Battle/Core/BlockEntity.h"
#include "GameScene/Battle/Core/BombEntity.h"
#include "GameScene/Battle/Core/CollisiondetectionControl.h"
#include "GameScene/Battle/Core/CubeEntity.h"
#include "GameScene/Battle/Core/DebrisControl.h"
#include "GameScene/Battle/Core/Editor/HoppingBattleSceneEditorTest.h"
#include "GameScene/Battle/Core/Editor/HoppingEditorTestUI.h"
#include "GameScene/Battle/Core/Editor/LevelBot.h"
#include "GameScene/Battle/Core/Editor/LevelRunner.h"
#include "GameScene/Battle/Core/FlowTarget.h"
#include "GameScene/Battle/Core/HoppingBattle3DScene.h"
#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "GameScene/Battle/Core/ImpactFeedback.h"
#include "GameScene/Battle/Core/JITU.h"
#include "GameScene/Battle/Core/LevelsManagers.h"
#include "GameScene/Battle/Core/MeshBlockEntity.h"
#include "GameScene/Battle/Core/MeshCubeEntity.h"
#include "GameScene/Battle/Core/MoveDownControl.h"
#include "GameScene/Battle/Core/NorSwingControl.h"
#include "GameScene/Battle/Core/ObiSwingControl.h"
#include "GameScene/Battle/Core/OverlapDetecter.h"
#include "GameScene/Battle/Core/PatrolPoints.h"
#include "GameScene/Battle/Core/PlayerControl.h"
#include "GameScene/Battle/Core/PointerControl.h"
#include "GameScene/Battle/Core/ROTAT.h"
#include "GameScene/Battle/Core/ReleaseCue.h"
#include "GameScene/Battle/Core/ResultCheck.h"
#include "GameScene/Battle/Core/RocketControl.h"
#include "GameScene/Battle/Core/RoutinePathObj.h"
#include "GameScene/Battle/Core/RunCube.h"
#include "GameScene/Battle/Core/SIBCamera.h"
#include "GameScene/Battle/Core/SinkTell.h"
#include "GameScene/Battle/Core/SwingEntity.h"
#include "GameScene/Battle/Core/UpandDownCOntrol.h"
#include "GameScene/Battle/Core/VulnerAbControl.h"
#include "GameScene/Battle/Core/WatereffectControl.h"
#include "GameScene/Battle/Core/WinScoresControl.h"
#include "GameScene/Battle/Core/ZeroLevelButton.h"
#include "GameScene/Battle/UI/BattleJoinPad.h"
#include "GameScene/Battle/UI/BattleJoinPadEvent.h"
#include "GameScene/Battle/UI/FingerControl.h"
#include "GameScene/Battle/UI/FingerShow.h"
#include "GameScene/Battle/UI/HoppingBattleMainUI.h"
#include "GameScene/Battle/UI/NewPeopelControl.h"
#include "GameScene/Battle/UI/NewTriggerControl.h"
#include "GameScene/Battle/UI/NewnorControl.h"
#include "GameScene/Battle/UI/NewobiControl.h"
#include "GameScene/Battle/UI/TouchSanControl.h"
#include "GameScene/Battle/UI/TouchStart.h"
#include "GameScene/Battle/UI/flashingControl.h"
#include "GameScene/Game/HoppingDataConfig.h"
#include "GameScene/Game/HoppingGame.h"

// The registry belongs to the caller and is changed in place; nothing is returned, so a caller
// learns nothing here about a single entry. To add a type, include its header above and give it an
// Add line. To make a method callable by name, add a method line below that, and keep the method
// public: taking &Class::Method here does not compile for a private one, such as syn in
// NewPeopelControl.
void RegisterGameModule(engine::TypeRegistry& types) {
    // GameCommon/Anim
    types.Add<AnimBase>();
    types.Add<DelayAction>();
    types.Add<RendererAnim>();
    types.Add<RotateAnim>();
    types.Add<SelfRotate>();
    types.Add<TransformAnim>();
    types.Add<TranslateAnim>();
    types.Add<UIAnim>();

    // GameCommon/Common/Audio
    types.Add<AudioManager>();
    types.Add<Pool>();

    // GameCommon/Common/DisplayController
    types.Add<DisplayController>();
    // BattleFlow's enter-battle handler gets its display from this stack with
    // LoadDisplay<BattleSceneDisplayController>(), that is by C++ type. The compiler catches a
    // rename there, which it can't do for the types and methods that are looked up by string.
    types.Add<DisplayControllerNav>();

    // GameCommon/Common/Utility
    types.Add<CombineMesh>();
    types.Add<SelfDestroy>();
    types.Add<UiFPS>();

    // GameCommon/Common/View/UI
    types.Add<AlphaShowHideUI>();
    types.Add<BattleWidgetInfoController>();
    types.Add<ButtonSFX>();
    types.Add<ChildGrid>();
    types.Add<DeviceScalerMatch>();
    types.Add<DisplayControllerSwitchAnimation>();
    types.Add<DragScroll>();
    types.Add<ImageSheetAnim>();
    types.Add<KeyListener>();
    types.Add<LabelShadow>();
    types.Add<MainSceneUIChangeAnim>();
    types.Add<NoticePanel>();
    // The name stands twice in each method line, and only the member pointer is checked by the
    // compiler. After a rename of the method the build stops at the pointer, but the string still
    // compiles with the old name, so change it together with whatever calls the method by that
    // string.
    types.AddMethod<NoticePanel>("OnClickConfirm", &NoticePanel::OnClickConfirm);
    types.AddMethod<NoticePanel>("OnClickCancel", &NoticePanel::OnClickCancel);
    types.Add<NumShow>();
    types.AddMethod<NumShow>("TestAdd", &NumShow::TestAdd);
    types.Add<SceneLoadingAnim>();
    types.Add<ShowHideUI>();
    types.Add<SliderAnim>();
    types.Add<TextFont>();
    types.Add<TextureSheetAnim>();
    types.Add<ToggleSwitch>();
    types.Add<UICommon>();
    types.AddMethod<UICommon>("GoBack", &UICommon::GoBack);
    types.Add<UIUtility>();
    types.Add<WidgetCache>();

    // GameCommon/SceneCommon/Battle
    types.Add<BattleSceneDisplayController>();
    types.Add<BattleSceneEditorTest>();
    types.AddMethod<BattleSceneEditorTest>("Restart", &BattleSceneEditorTest::Restart);
    types.AddMethod<BattleSceneEditorTest>("End", &BattleSceneEditorTest::End);
    types.Add<EditorTestUI>();
    types.AddMethod<EditorTestUI>("OnClickRestart", &EditorTestUI::OnClickRestart);
    types.AddMethod<EditorTestUI>("OnClickContinue", &EditorTestUI::OnClickContinue);
    types.AddMethod<EditorTestUI>("ResetClick", &EditorTestUI::ResetClick);

    // GameCommon/SceneCommon/Battle/BattleCore
    types.Add<Battle3DScene>();
    types.Add<BattleCameraParent>();
    types.Add<BattleController>();
    // HoppingBattleController has an entry of the same name further down. The two don't stand for
    // one another: each is tied to the class in its template argument, so a change to the name has
    // to be made in both.
    types.AddMethod<BattleController>("GameStart", &BattleController::GameStart);
    types.Add<BattleMapEditorPositionSign>();
    types.Add<BoxColliderEntity>();
    types.Add<CapsuleColliderEntity>();
    types.Add<ColliderEntity>();
    types.Add<ColliderTrigger>();
    types.Add<TriggerColider>();
    types.Add<ViewEntity>();

    // GameCommon/SceneCommon/Battle/BattleSceneUI
    types.Add<AddNumAnim>();
    types.Add<BattleMainUI>();
    // TouchStart::OnPointerDown calls this entry by the string "OnClickStart", on a component
    // whose type is HoppingBattleMainUI or derives from it. The HUD's own block below doesn't list
    // the name, so the tap relies on this entry of the parent class. Without it, or with another
    // string, that call has no entry to match.
    types.AddMethod<BattleMainUI>("OnClickStart", &BattleMainUI::OnClickStart);
    types.AddMethod<BattleMainUI>("OnClickGoBack", &BattleMainUI::OnClickGoBack);
    types.AddMethod<BattleMainUI>("OnClickAdSkipLevel", &BattleMainUI::OnClickAdSkipLevel);
    types.AddMethod<BattleMainUI>("OnClickRestart", &BattleMainUI::OnClickRestart);
    types.AddMethod<BattleMainUI>("OnClickLevelList", &BattleMainUI::OnClickLevelList);
    types.AddMethod<BattleMainUI>("OnClickSetting", &BattleMainUI::OnClickSetting);
    types.AddMethod<BattleMainUI>("ShowHome", &BattleMainUI::ShowHome);
    types.Add<BattleUIDisplayController>();
    types.Add<BattleUIWidgetInfoController>();
    types.Add<BattleWidgetInfo>();
    types.Add<GameSettingDisplayController>();
    types.Add<NumController>();
    types.Add<NumInfo>();
    types.Add<SettingUI>();
    types.AddMethod<SettingUI>("OnClickConfirm", &SettingUI::OnClickConfirm);
    // The toggle handlers use AddValueMethod because the new value is handed over with the call;
    // OnClickConfirm above takes nothing and goes through AddMethod. A handler that gains or loses
    // its parameter has to move to the other form.
    types.AddValueMethod<SettingUI>("OnMusicToggle", &SettingUI::OnMusicToggle);
    types.AddValueMethod<SettingUI>("OnSoundToggle", &SettingUI::OnSoundToggle);
    types.AddValueMethod<SettingUI>("OnVibrationToggle", &SettingUI::OnVibrationToggle);

    // GameCommon/SceneCommon/Battle/MapList
    types.Add<MapListDisplayController>();
    types.Add<MapListItem>();
    types.AddMethod<MapListItem>("OnClick", &MapListItem::OnClick);
    types.Add<MapListPanel>();

    // GameCommon/SceneCommon/GameApp
    types.Add<ConfigChannelData>();
    types.Add<DataConfig>();
    types.Add<Game>();

    // GameCommon/SceneCommon/Launch
    types.Add<BouncingBall>();
    types.Add<LaunchPanel>();
    types.Add<LaunchSceneDisplayController>();

    // GameCommon/SceneCommon/Result
    types.Add<ResultSceneUI>();
    types.AddMethod<ResultSceneUI>("OnClickAnotherGame", &ResultSceneUI::OnClickAnotherGame);
    types.AddMethod<ResultSceneUI>("OnClickSkip", &ResultSceneUI::OnClickSkip);
    types.AddMethod<ResultSceneUI>("OnClickAdMulti", &ResultSceneUI::OnClickAdMulti);
    // The string repeats the method's spelling, OnClicNext, letter for letter. Anything that calls
    // it by name has to use the same letters.
    types.AddMethod<ResultSceneUI>("OnClicNext", &ResultSceneUI::OnClicNext);
    types.AddMethod<ResultSceneUI>("OnClickGoBack", &ResultSceneUI::OnClickGoBack);
    types.Add<ResultUIDisplayController>();
    types.Add<Star>();

    // GameScene/Battle/Core
    types.Add<BallEntity>();
    types.AddMethod<BallEntity>("OnEnd", &BallEntity::OnEnd);
    types.Add<BlockEntity>();
    types.Add<BombEntity>();
    types.Add<CollisiondetectionControl>();
    // The string is "wait" here and for NewTriggerControl, but "Wait" for MoveDownControl,
    // PointerControl and VulnerAbControl, in each case as the method itself is written. Equal
    // strings on different classes are separate entries, since the class is part of the
    // registration. A by-name call copied from one class to another may therefore need its first
    // letter changed.
    types.AddMethod<CollisiondetectionControl>("wait", &CollisiondetectionControl::wait);
    types.Add<CubeEntity>();
    types.Add<DebrisControl>();
    types.Add<FlowTarget>();
    types.Add<HoppingBattle3DScene>();
    types.Add<HoppingBattleController>();
    // The member pointer is taken through HoppingBattleController, so this class has its own
    // GameStart entry beside the one registered for BattleController.
    types.AddMethod<HoppingBattleController>("GameStart", &HoppingBattleController::GameStart);
    types.AddMethod<HoppingBattleController>("ChangeSliderProgram",
                                             &HoppingBattleController::ChangeSliderProgram);
    types.Add<JITU>();
    types.Add<LevelsManagers>();
    types.Add<MeshBlockEntity>();
    types.Add<MeshCubeEntity>();
    types.Add<MoveDownControl>();
    types.AddMethod<MoveDownControl>("Wait", &MoveDownControl::Wait);
    types.Add<NorSwingControl>();
    types.Add<ObiSwingControl>();
    types.Add<OverlapDetecter>();
    types.Add<PatrolPoints>();
    types.Add<PlayerControl>();
    types.Add<PointerControl>();
    types.AddMethod<PointerControl>("Wait", &PointerControl::Wait);
    types.Add<ROTAT>();
    types.Add<ResultCheck>();
    types.Add<RocketControl>();
    types.Add<RoutinePathObj>();
    types.Add<RunCube>();
    types.Add<SIBCamera>();
    types.Add<SwingEntity>();
    types.Add<UpandDownCOntrol>();
    types.Add<VulnerAbControl>();
    types.AddMethod<VulnerAbControl>("Wait", &VulnerAbControl::Wait);
    types.Add<WatereffectControl>();
    types.Add<WinScoresControl>();
    types.Add<ZeroLevelButton>();

    // GameScene/Battle/Core/Editor
    types.Add<HoppingBattleSceneEditorTest>();
    types.Add<HoppingEditorTestUI>();
    types.Add<LevelBot>();
    // The types of the Editor folder are registered with no condition around them, like the rest.
    // The runner is also needed outside an editor: BattleFlow::Start adds it to the live scene
    // with LevelRunner::AddToApp on each start.
    types.Add<LevelRunner>();

    // GameScene/Battle/UI
    types.Add<BattleJoinPad>();
    types.Add<BattleJoinPadEvent>();
    types.Add<FingerControl>();
    types.Add<FingerShow>();
    // TouchStart looks this type up with the string "HoppingBattleMainUI" and then walks up its
    // ancestors for a component that IsA that type. When the lookup finds nothing it returns at
    // once, so a tap does nothing and gives no message. Rename the class and that string together.
    types.Add<HoppingBattleMainUI>();
    // The four speed methods take no argument, so a by-name call only says which one to run; the
    // size of the step is decided inside the method.
    types.AddMethod<HoppingBattleMainUI>("speedJia", &HoppingBattleMainUI::speedJia);
    types.AddMethod<HoppingBattleMainUI>("speedJian", &HoppingBattleMainUI::speedJian);
    types.AddMethod<HoppingBattleMainUI>("forcespeedJia", &HoppingBattleMainUI::forcespeedJia);
    types.AddMethod<HoppingBattleMainUI>("forcespeedJian", &HoppingBattleMainUI::forcespeedJian);
    types.AddMethod<HoppingBattleMainUI>("HideUI", &HoppingBattleMainUI::HideUI);
    types.AddMethod<HoppingBattleMainUI>("ShowUI", &HoppingBattleMainUI::ShowUI);
    // SetToggle and SetnorandoneChange each take a bool, while OnSliderValueChange below takes a
    // float. All three go through AddValueMethod, so the parameter type comes from the member
    // pointer and isn't written here. Changing it in the header changes what this entry accepts
    // without any edit to this line.
    types.AddValueMethod<HoppingBattleMainUI>("SetToggle", &HoppingBattleMainUI::SetToggle);
    types.AddValueMethod<HoppingBattleMainUI>("SetnorandoneChange", &HoppingBattleMainUI::SetnorandoneChange);
    types.AddValueMethod<HoppingBattleMainUI>("OnSliderValueChange",
                                              &HoppingBattleMainUI::OnSliderValueChange);
    types.Add<NewPeopelControl>();
    types.Add<NewTriggerControl>();
    // NewTriggerControl.h declares three component types, this one and its two neighbours, and
    // each needs its own line. Including the header adds none of them to the registry passed in.
    types.Add<NewTriggerControl2>();
    types.Add<NewhandControl>();
    // NewTriggerControl::OnTriggerEntered asks for this method with InvokeMethod("wait", 0.2f)
    // when a layer-9 collider enters. Then, 0.2 s later, wait sends the lesson back to the guided
    // swing, switches its own object off and sets IsAgain. The string here and the one in that
    // call must stay equal, or the landing no longer leads to the second pass.
    types.AddMethod<NewTriggerControl>("wait", &NewTriggerControl::wait);
    types.Add<NewnorControl>();
    types.Add<NewobiControl>();
    types.Add<TouchSanControl>();
    // No method line is needed: the tap arrives through the PointerDownReceiver override, not by
    // name. The name lookup goes the other way, from this type to the HUD.
    types.Add<TouchStart>();
    // Like TouchSanControl, this type works only through overrides of its component base, such as
    // OnFrame, so its Add line is enough.
    types.Add<flashingControl>();

    // GameScene/Game
    types.Add<HoppingDataConfig>();
    types.Add<HoppingGame>();
    // From here on the folder heading above no longer fits. AdvertButton's header lies in
    // GameCommon/Common/View/UI, and those of ImpactFeedback, ReleaseCue and SinkTell in
    // GameScene/Battle/Core. Look here too before adding a type that seems to be absent from its
    // folder's group.
    types.Add<AdvertButton>();
    // No include above carries this type's name; its declaration comes in through one of the other
    // headers. Check that this line still compiles before dropping an include that looks unused.
    types.Add<LocalText>();
    types.Add<ImpactFeedback>();
    types.Add<ReleaseCue>();
    types.Add<SinkTell>();
}
