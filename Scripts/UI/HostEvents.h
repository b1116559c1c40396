#pragma once
// What the window tells the game outside the play itself: losing the focus pauses a run in
// progress (as the pause button would), and files dropped on the window join the song list.
#include "Engine/core/Service.h"

namespace game {

class HostEvents : public engine::Service {
public:
    void OnPreUpdate(engine::World& world) override;
};

}  // namespace game
