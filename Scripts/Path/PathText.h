#pragma once
// The text form of a path point in the traversal's log lines: "(x.xx, y.yy, z.zz)".
#include <string>

#include "ProjectBase/EngineApi.h"

namespace game {

inline std::string FormatPoint(Vector3 p) {
    std::string text = "(";
    text += FormatFixed(p.x, 2);
    text += ", ";
    text += FormatFixed(p.y, 2);
    text += ", ";
    text += FormatFixed(p.z, 2);
    text += ')';
    return text;
}

}  // namespace game
