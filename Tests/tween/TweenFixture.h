#pragma once
// A test world stepping frames of 1/64 s (exact in binary), with a transform to animate and a
// journal that callbacks write into.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/core/World.h"
#include "Engine/tween/TransformTweens.h"
#include "Engine/tween/TweenService.h"
#include "Engine/tween/Tweens.h"
#include "Tests/testkit/TestWorld.h"

namespace engine::test {

class TweenFixture : public ::testing::Test {
protected:
    TweenFixture() {
        w.host().SetFrameStep(1.0 / 64);
        go = w->CreateGameObject("Target");
        tr = go->transform();
    }
    void SetFrameStep(double seconds) { w.host().SetFrameStep(seconds); }
    // A callback that appends `entry` to the journal.
    std::function<void()> Note(std::string entry) {
        return [this, entry] { journal.push_back(entry); };
    }
    TweenService& tweens() { return w->Get<TweenService>(); }

    TestWorld w;
    GameObject* go = nullptr;
    Transform* tr = nullptr;
    std::vector<std::string> journal;
};

}  // namespace engine::test
