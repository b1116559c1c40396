#pragma once
// A button that leads somewhere around the game: "retry" (the same song again, at once),
// "results", "songs" (the song list), "settings", "home" (the first scene). It listens to the
// button on its own object, so the panel it sits on keeps its own button handling unchanged.
#include <string>
#include <string_view>
#include <tuple>

#include "ProjectBase/EngineApi.h"

namespace game {

class PanelAction : public Component {
public:
    static constexpr std::string_view kTypeName = "PanelAction";
    const char* TypeName() const override { return kTypeName.data(); }

    std::string action;

    void Start() override;
    // Carries out `action`; also what keys and tests call.
    static void Run(const std::string& action);

    static constexpr auto Fields() { return std::tuple{Field("action", &PanelAction::action)}; }

private:
    void OnClick();
};

}  // namespace game
