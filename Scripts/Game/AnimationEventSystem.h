#pragma once
// Plays animations on beat events: for each beat value it keeps the animations registered under
// it and listens on the event bus to "Beat_Event_<value>"; each such event plays the animations
// registered under the event's argument, in the order they were registered.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Game/DTAnim.h"
#include "ProjectBase/base/SingletonMono.h"

namespace game {

class AnimationEventSystem : public SingletonMono<AnimationEventSystem> {
public:
    static constexpr std::string_view kTypeName = "AnimationEventSystem";
    const char* TypeName() const override { return kTypeName.data(); }

    // Registers `dtAnim` (once) under `beatValue`; an absent or destroyed animation is ignored.
    void RegisterAnimation(int32_t beatValue, DTAnim* dtAnim);
    // Removes it; the last one out takes the beat's bus registration with it.
    void UnregisterAnimation(int32_t beatValue, DTAnim* dtAnim);

    // The bus keeps a callback into this component: it has to go with it.
    void OnDestroy() override;

    // The animations registered under `beatValue` (destroyed ones included), for inspection.
    std::vector<Handle<DTAnim>> RegisteredUnder(int32_t beatValue) const;

    static constexpr auto Fields() { return std::tuple{}; }

private:
    void OnBeatEvent(int32_t beatValue);
    static std::string GetEventName(int32_t beatValue);
    Callback<int32_t> BeatCallback() {
        return Callback<int32_t>::Bind(this, &AnimationEventSystem::OnBeatEvent);
    }

    // A beat value has an entry exactly while its list is not empty.
    std::map<int32_t, std::vector<Handle<DTAnim>>> registrations;
};

}  // namespace game
