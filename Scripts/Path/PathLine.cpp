/*
 * Each update compares the generator's point count with the last one drawn, and copies points and
 * gap flags only when it differs.
 */
#include "Path/PathLine.h"

#include "Engine/render/LineRenderer.h"
#include "Path/LineGenerator.h"

namespace game {

void PathLine::Update() {
    auto* generator = GetComponent<LineGenerator>();
    auto* line = GetComponent<LineRenderer>();
    if (!generator || !line || generator->pathPoints.size() == _builtFor) return;
    _builtFor = generator->pathPoints.size();
    line->positions = generator->pathPoints;
    // Reset to closed first, so flags from an earlier path do not linger.
    line->openSegments.assign(line->positions.size(), false);
    for (int32_t d : generator->disconnectIndices)
        if (d >= 0 && static_cast<size_t>(d) < line->openSegments.size())
            line->openSegments[static_cast<size_t>(d)] = true;
}

}  // namespace game
