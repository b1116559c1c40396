#pragma once
// A keyframe animation clip: tracks of keys over time (transform values, sprite colour or
// alpha, sprite frames) on the player's object or a child of it, and named events at given
// times. A value type: load it once and share it.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Sprite;

enum class ClipProperty : unsigned char {
    LocalPosition,     // 3 numbers
    LocalScale,        // 3 numbers
    LocalEulerAngles,  // 3 numbers, degrees, interpolated as written (no wrapping)
    Color,             // 4 numbers: the sprite renderer's colour
    Alpha,             // 1 number: the sprite renderer's colour alpha only
    Sprite,            // the sprite renderer's sprite, by resource path; always stepped
};
// The names used in clip files: "localPosition", "localScale", "localEulerAngles", "color",
// "alpha", "sprite".
std::string_view ClipPropertyName(ClipProperty p);
std::optional<ClipProperty> ClipPropertyFromName(std::string_view name);
// How many numbers a key of the property holds (0 for sprites).
int ClipPropertyWidth(ClipProperty p);

struct ClipKey {
    float time = 0;
    std::array<float, 4> value{};                 // the first ClipPropertyWidth entries are used
    std::string sprite;                           // sprite keys: the sprite's resource path
    std::shared_ptr<engine::Sprite> spriteAsset;  // resolved when loaded; may be empty
};

struct ClipTrack {
    std::string path;  // the object animated: "" the player's own, else a child path ("Wing/Tip")
    ClipProperty property = ClipProperty::LocalPosition;
    bool stepped = false;       // each key's value holds until the next key
    std::vector<ClipKey> keys;  // by time, at least one

    // The value at time t: linear between keys (or stepped), the first key's value before it
    // and the last's after it.
    std::array<float, 4> Sample(float t) const;
    // The key in force at t: the last at or before t, the first one before any.
    const ClipKey* KeyAt(float t) const;
};

struct ClipEvent {
    float time = 0;
    std::string method;  // called by name on the components of the player's object
};

struct AnimationClip {
    static constexpr std::string_view kTypeName = "AnimationClip";

    std::string name;
    float length = 0;  // seconds; playback ends (or wraps) here
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;  // by time

    // Sorts keys and events by time (keeping the order of equal times) and, when length is 0,
    // sets it to the latest key or event time.
    void Normalise();
};

}  // namespace engine
