#pragma once
// Base of the animations that beat events play: something that can be played and stopped.
#include "ProjectBase/EngineApi.h"

namespace game {

class DTAnim : public Component {
public:
    virtual void Play() = 0;
    // Does nothing unless the animation has something to stop.
    virtual void Stop() {}
};

}  // namespace game
