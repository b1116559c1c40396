/*
 * Checks that RegisterGame makes each listed component known by name, that the registry creates an
 * object reporting that same name, and that the listed fields can be found. Files refer to types
 * and fields by these strings, so a rename in the code has to keep them or it breaks the match.
 */
#include <gtest/gtest.h>

#include "Game/RegisterGame.h"
#include "Tests/Game/PlayField.h"
#include "UI/FailPanel.h"

namespace game::test {
namespace {

// What scene and template files set on the game's components, by name.
TEST(RegisterGame, EveryComponentAndItsFileFields) {
    TestWorld w{Booted{}};
    RegisterGame(w.world());
    const auto& registry = w->Get<ComponentRegistry>();
    struct Case {
        const char* type;
        std::vector<const char*> fields;
    } cases[] = {
        {"AdvancedMusicManager", {"audioSource", "analysisJsonFile"}},
        {"LineGenerator",
         {"ObstaclePre", "lienPrePoint", "beatsDx", "gapBeatsRatio", "playerTransform",
          "disconnectIntervalTime", "playerScore"}},
        {"PlayerControllor", {"hitClip", "rushClip", "playerAudioSource"}},
        {"Obstacle", {"shakeDuration", "shakeAngle", "shakeVibrato", "effectObj"}},
        {"FailPanel", {"returnBtn", "cG"}},
        {"Point", {}},
        {"MissEffect", {}},
        {"EffectObj", {}},
        {"ExposeEffectObj", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const ComponentType* t = registry.FindByName(c.type);
        // Asserted rather than expected, since the pointer is used right below.
        ASSERT_NE(t, nullptr);
        auto made = t->create();
        EXPECT_STREQ(made->TypeName(), c.type);
        // An empty list skips this loop, so a type without listed fields may have a null field
        // table.
        for (const char* f : c.fields) {
            ASSERT_NE(t->fields, nullptr);
            EXPECT_NE(t->fields->FindField(f), nullptr) << f;
        }
    }
    // Animation events reach the hiding method by name.
    EXPECT_TRUE(w->Get<AnimationEventRegistry>().Knows("AnimMethod"));
}

}  // namespace
}  // namespace game::test
