#pragma once
// The entry of the game scene: before its first frame it puts up the HUD, has the music clock
// load the beat analysis and build the path, and starts the song; when the scene goes it removes
// the play-through's music clock, path generator and HUD, so the next load starts afresh.
#include <string_view>
#include <tuple>

#include "ProjectBase/EngineApi.h"

namespace game {

class GameManager : public Component {
public:
    static constexpr std::string_view kTypeName = "GameManager";
    const char* TypeName() const override { return kTypeName.data(); }

    void Start() override;
    void OnDestroy() override;

    static constexpr auto Fields() { return std::tuple{}; }
};

}  // namespace game
