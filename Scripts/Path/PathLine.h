#pragma once
// Draws the path: once the generator has built its points, hands them to the line renderer on
// the same object, with every gap segment left open so the player sees where to leap.
#include <string_view>

#include "ProjectBase/EngineApi.h"

namespace game {

class PathLine : public Component {
public:
    static constexpr std::string_view kTypeName = "PathLine";
    const char* TypeName() const override { return kTypeName.data(); }

    void Update() override;

    static constexpr auto Fields() { return std::tuple{}; }

private:
    size_t _builtFor = 0;  // how many points the line was made from
};

}  // namespace game
