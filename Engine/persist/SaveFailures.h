#pragma once
// Saves of the player's data that did not reach the disk (a full disk, a folder that became
// read-only). Each is logged where it fails and kept with the running world, so that the game's
// runner can name every one on standard error at the end and exit with 1, as it does for a
// screenshot or a log it could not write. The file itself keeps its previous content.
#include <string>
#include <vector>

namespace engine {

class World;

// Logs `logLine` as an error and keeps `reason` (which names the file and what went wrong) with
// the current world, once per distinct reason; outside any world it is only logged.
void ReportFailedSave(const std::string& logLine, const std::string& reason);

// The reasons kept for `world`, oldest first.
const std::vector<std::string>& FailedSaves(World& world);

}  // namespace engine
