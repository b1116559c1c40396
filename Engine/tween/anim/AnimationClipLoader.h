#pragma once
// Reading animation clips from their JSON files (Assets/Resources/Anims/<Name>.anim.json):
//
//     {
//       "length": 0.5,                          seconds; optional, else the latest key or event
//       "tracks": [
//         { "property": "localScale",           localPosition | localScale | localEulerAngles
//           "path": "Glow",                     (3 numbers), color (4), alpha (1 number), sprite;
//           "interpolation": "linear",          optional child path, "" = the player's object;
//           "keys": [ { "time": 0,   "value": [1, 1, 1] },    "linear" (default) or "step"
//                     { "time": 0.5, "value": [2, 2, 1] } ] },
//         { "property": "sprite",
//           "keys": [ { "time": 0, "sprite": "Effects/Burst_0" },
//                     { "time": 0.1, "sprite": "Effects/Burst_1" } ] }
//       ],
//       "events": [ { "time": 0.5, "method": "AnimMethod" } ]
//     }
//
// Times are seconds from the clip's start, not negative; keys and events may come in any order.
// Every member is checked: an unknown member, a wrong type or a missing field is an error that
// names where it is, so a typo in a clip is found when it loads and not when it plays.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Engine/core/ReadStream.h"
#include "Engine/tween/anim/AnimationClip.h"

namespace engine {

// Finds the sprite of a resource path; null when there is none.
using SpriteResolver = std::function<std::shared_ptr<Sprite>(std::string_view path)>;

struct AnimationClipLoad {
    std::shared_ptr<AnimationClip> clip;  // null on failure
    std::string error;                    // why, on failure
    explicit operator bool() const { return clip != nullptr; }
};

// Parses a clip. With a resolver every sprite key is resolved (a sprite it cannot find is an
// error); without one, sprite keys keep only their paths.
AnimationClipLoad ParseAnimationClip(std::string_view json, std::string name,
                                     const SpriteResolver& sprites = {});
AnimationClipLoad LoadAnimationClip(ReadStream& stream, std::string name, const SpriteResolver& sprites = {});

}  // namespace engine
