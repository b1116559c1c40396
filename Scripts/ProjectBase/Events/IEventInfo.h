#pragma once

namespace game {

// Common base of the per-name entries of the event bus.
class IEventInfo {
public:
    virtual ~IEventInfo() = default;
};

}  // namespace game
