/*
 * Fills the two registries handed in by the caller: one maps type names to component classes, the
 * other maps event names to methods on them. Nothing is kept here.
 */
#include "Game/RegisterGame.h"

#include "EffectObj/EffectObj.h"
#include "EffectObj/ExposeEffectObj.h"
#include "EffectObj/MissEffect.h"
#include "Engine/tween/anim/AnimationEventRegistry.h"
#include "Game/AdvancedMusicManager.h"
#include "Game/PlayerControllor.h"
#include "Path/LineGenerator.h"
#include "Path/Obstacle.h"
#include "Path/PathLine.h"
#include "Path/Point.h"
#include "UI/FailPanel.h"
#include "UI/LoadingPanel.h"
#include "UI/LocalizedText.h"
#include "UI/PanelAction.h"
#include "UI/RefusedPanel.h"

namespace game {

// Names come from each class's kTypeName rather than from literals, so the registered name follows
// the class's constant. For PlayerControllor that is also what TypeName() returns. A new component
// of this kind needs its include and a line here.
void RegisterGameComponents(ComponentRegistry& registry) {
    registry.Register<AdvancedMusicManager>(AdvancedMusicManager::kTypeName);
    registry.Register<PlayerControllor>(PlayerControllor::kTypeName);
    registry.Register<LineGenerator>(LineGenerator::kTypeName);
    registry.Register<PathLine>(PathLine::kTypeName);
    registry.Register<Point>(Point::kTypeName);
    registry.Register<Obstacle>(Obstacle::kTypeName);
    registry.Register<EffectObj>(EffectObj::kTypeName);
    registry.Register<ExposeEffectObj>(ExposeEffectObj::kTypeName);
    registry.Register<MissEffect>(MissEffect::kTypeName);
    registry.Register<FailPanel>(FailPanel::kTypeName);
    // The fail panel's added buttons (results, retry) carry it.
    registry.Register<PanelAction>(PanelAction::kTypeName);
    registry.Register<LoadingPanel>(LoadingPanel::kTypeName);
    registry.Register<LocalizedText>(LocalizedText::kTypeName);
    registry.Register<RefusedPanel>(RefusedPanel::kTypeName);
}

// Both classes use the same event name, told apart by the template argument. The compiler checks
// the method pointer but not the string, so renaming the method leaves the event name as it was.
void RegisterGameAnimationEvents(AnimationEventRegistry& events) {
    events.Register<EffectObj>("AnimMethod", &EffectObj::AnimMethod);
    events.Register<ExposeEffectObj>("AnimMethod", &ExposeEffectObj::AnimMethod);
}

}  // namespace game
