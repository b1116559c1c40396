#pragma once
// The listener: the global audio switches of the current world. The component itself carries
// nothing (a scene may put one on its camera); the switches are static.
#include <string_view>
#include <tuple>

#include "Engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    static constexpr std::string_view kTypeName = "AudioListener";
    const char* TypeName() const override { return "AudioListener"; }
    static constexpr auto Fields() { return std::tuple{}; }

    // The global audio pause: every voice falls silent and keeps its position until it is
    // switched off again. The audio clock keeps running.
    static void SetPause(bool paused);
    static bool pause();
    // Master volume, 0 to 1.
    static void SetVolume(float volume);
    static float volume();
};

}  // namespace engine
