#pragma once
// Marks a path point's marker object; it has no behaviour of its own.
#include <string_view>

#include "ProjectBase/EngineApi.h"

namespace game {

class Point : public Component {
public:
    static constexpr std::string_view kTypeName = "Point";
    const char* TypeName() const override { return kTypeName.data(); }
    static constexpr auto Fields() { return std::tuple{}; }
};

}  // namespace game
