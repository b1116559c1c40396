#pragma once
// A world booted over the game's own assets with every game type registered, stepped on the
// headless host, with helpers to tap UI objects and press keys the way a player would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/core/ComponentRegistry.h"
#include "Engine/tween/anim/AnimationEventRegistry.h"
#include "Engine/ui/UIService.h"
#include "Game/RegisterGame.h"
#include "ProjectBase/EngineApi.h"
#include "RegisterProps.h"
#include "RegisterScreens.h"
#include "Tests/testkit/TestWorld.h"

namespace game::test {

inline void RegisterEveryGameType(World& world) {
    auto& registry = world.Get<ComponentRegistry>();
    RegisterGameComponents(registry);
    RegisterScreenComponents(registry);
    RegisterServiceComponents(registry);
    auto& events = world.Get<AnimationEventRegistry>();
    RegisterGameAnimationEvents(events);
    RegisterScreenAnimationEvents(events);
}

struct ScreenWorld {
    // `scenes`: read the build list and load scene files; otherwise scenes are only recorded.
    explicit ScreenWorld(bool scenes = false, engine::HeadlessOptions options = {})
        : w(engine::test::Booted{TAMSINE_ASSETS_DIR, scenes}, options) {
        RegisterEveryGameType(w.world());
        if (!scenes) RecordSceneLoads();
    }

    // Scene loads are written down instead of carried out (the loaded scenes are still replaced).
    void RecordSceneLoads() {
        w->SetBuildList({"Start", "Tamsine", "Game"});
        w->SetSceneLoader([this](World&, const std::string& name) {
            loads.push_back(name);
            if (onLoad) onLoad(name);
            return true;
        });
    }

    // Presses and releases the pointer on the centre of `go`; the click lands in the next frame,
    // which this runs.
    void Tap(GameObject* go) {
        ASSERT_NE(go, nullptr);
        w->Get<engine::UIService>().Rebuild();
        auto centre = engine::UIService::ScreenCenterOf(*go);
        ASSERT_TRUE(centre.has_value()) << go->name;
        w.Press(*centre);
        w.Release(*centre);
        w.Step();
    }
    void TapNamed(const std::string& name) { Tap(GameObject::Find(name)); }

    // A key going down and up again in the next frame, which this runs.
    void PressKey(const std::string& key) {
        w.Key(key, true);
        w.Step();
        w.Key(key, false);
    }

    engine::test::TestWorld w;
    std::vector<std::string> loads;
    std::function<void(const std::string&)> onLoad;
};

}  // namespace game::test
