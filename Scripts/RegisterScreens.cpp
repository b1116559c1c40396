/*
 * Fills two registries: one ties type names to the screens' components, the other ties event names
 * to methods. Both functions only add entries to the registry they are given and keep no state of
 * their own.
 */
#include "RegisterScreens.h"

#include "Engine/tween/anim/AnimationEventRegistry.h"
#include "Game/AnimationEventSystem.h"
#include "Game/CameraFollow.h"
#include "Game/FlowerFall.h"
#include "Game/GameManager.h"
#include "Game/ScaleDTAnim.h"
#include "SwitchScence.h"
#include "SwitchStart.h"
#include "UI/CalibrationButton.h"
#include "UI/CalibrationPanel.h"
#include "UI/ChildWinPanel.h"
#include "UI/GameC.h"
#include "UI/CountdownPanel.h"
#include "UI/KeyboardButtons.h"
#include "UI/PanelAction.h"
#include "UI/ResultsPanel.h"
#include "UI/SettingsPanel.h"
#include "UI/SongSelectPanel.h"
#include "UI/RotatleSelf.h"
#include "UI/StopPanel.h"
#include "UI/TeachButtons.h"

namespace game {

// Each name comes from the class's kTypeName, so editing that string changes the name files must
// use, while renaming the C++ class alone does not.
void RegisterScreenComponents(ComponentRegistry& registry) {
    registry.Register<GameManager>(GameManager::kTypeName);
    registry.Register<GameC>(GameC::kTypeName);
    registry.Register<StopPanel>(StopPanel::kTypeName);
    registry.Register<RotatleSelf>(RotatleSelf::kTypeName);
    registry.Register<ChildWinPanel>(ChildWinPanel::kTypeName);
    registry.Register<FlowerFall>(FlowerFall::kTypeName);
    registry.Register<SwitchStart>(SwitchStart::kTypeName);
    registry.Register<SwitchScence>(SwitchScence::kTypeName);
    registry.Register<AnimationEventSystem>(AnimationEventSystem::kTypeName);
    registry.Register<ScaleDTAnim>(ScaleDTAnim::kTypeName);
    registry.Register<CameraFollow>(CameraFollow::kTypeName);
    registry.Register<KeyboardButtons>(KeyboardButtons::kTypeName);
    registry.Register<TeachButtons>(TeachButtons::kTypeName);
    registry.Register<SongSelectPanel>(SongSelectPanel::kTypeName);
    registry.Register<CountdownPanel>(CountdownPanel::kTypeName);
    registry.Register<ResultsPanel>(ResultsPanel::kTypeName);
    registry.Register<SettingsPanel>(SettingsPanel::kTypeName);
    registry.Register<CalibrationPanel>(CalibrationPanel::kTypeName);
    registry.Register<CalibrationButton>(CalibrationButton::kTypeName);
}

// These names are literals, separate from the method names: renaming DTAnim::Play in C++ can leave
// "Play" as it is for existing clips. The two overlay methods do nothing when teachUI is unset, so
// a clip may fire them on a button without an overlay.
void RegisterScreenAnimationEvents(AnimationEventRegistry& events) {
    events.Register<DTAnim>("Play", &DTAnim::Play);
    events.Register<DTAnim>("Stop", &DTAnim::Stop);
    events.Register<SwitchScence>("ShowTeachUI", &SwitchScence::ShowTeachUI);
    events.Register<SwitchScence>("HideTeachUI", &SwitchScence::HideTeachUI);
}

}  // namespace game
