// The booted engine's frame schedule: which phase each engine service runs in, and so the order
// in which a frame calls them.
#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "Engine/assets/ResourceStore.h"
#include "Engine/audio/AudioSystem.h"
#include "Engine/boot/EngineBoot.h"
#include "Engine/core/ComponentRegistry.h"
#include "Engine/core/Screen.h"
#include "Engine/input/Input.h"
#include "Engine/physics/Physics2DService.h"
#include "Engine/render/RenderService.h"
#include "Engine/tween/TweenService.h"
#include "Engine/tween/anim/AnimationService.h"
#include "Engine/ui/UIService.h"
#include "Tests/testkit/TestWorld.h"

namespace engine::test {
namespace {

TEST(BootSchedule, EveryEngineServiceRunsInItsPhaseInFrameOrder) {
    TestWorld w(Booted{});
    // Input first; tweens before audio, so a volume tween reaches the mixer in its own frame;
    // the UI draws over the world's sprites.
    const std::vector<const std::type_info*> expected = {
        &typeid(InputState),    &typeid(ScreenInfo),   &typeid(ComponentRegistry), &typeid(Physics2DService),
        &typeid(ResourceStore), &typeid(TweenService), &typeid(AnimationService),  &typeid(AudioSystem),
        &typeid(RenderService), &typeid(UIService)};
    std::vector<const std::type_info*> order = w->ServiceOrder();
    ASSERT_GE(order.size(), expected.size());
    order.resize(expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(*order[i], *expected[i]) << "place " << i << ": " << order[i]->name();
    EXPECT_EQ(w->PhaseOf<AudioSystem>(), FramePhase::Audio);
    EXPECT_EQ(w->PhaseOf<UIService>(), FramePhase::Render);
}

TEST(BootSchedule, ServicesTheHostMadeBeforeBootAreMovedIntoTheirPhases) {
    World world;
    WorldScope scope(world);
    world.Get<AudioSystem>();  // as the runners do, to configure the mixer before boot
    world.Get<RenderService>();
    BootOptions options;
    options.assetsFolder = TAMSINE_TEST_ASSETS_DIR;
    options.installScenes = false;
    BootEngine(world, options);
    const auto order = world.ServiceOrder();
    auto place = [&](const std::type_info& t) {
        for (size_t i = 0; i < order.size(); ++i)
            if (*order[i] == t) return i;
        return order.size();
    };
    EXPECT_LT(place(typeid(TweenService)), place(typeid(AudioSystem)));
    EXPECT_LT(place(typeid(AudioSystem)), place(typeid(RenderService)));
    EXPECT_LT(place(typeid(RenderService)), place(typeid(UIService)));
}

}  // namespace
}  // namespace engine::test
