/*
 * Ties each clip property to its file name and key width through one table, and reads a track's
 * value or key at a given time. KeyAt and Sample search by halving, so they need keys in time
 * order. Normalise sets that order and must run after the last key is added and before a track is
 * read.
 */
#include "Engine/tween/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

namespace {
struct PropertyInfo {
    ClipProperty property;
    std::string_view name;
    int width;
};
constexpr PropertyInfo kProperties[] = {
    {ClipProperty::LocalPosition, "localPosition", 3},
    {ClipProperty::LocalScale, "localScale", 3},
    {ClipProperty::LocalEulerAngles, "localEulerAngles", 3},
    {ClipProperty::Color, "color", 4},
    {ClipProperty::Alpha, "alpha", 1},
    {ClipProperty::Sprite, "sprite", 0},
};
}  // namespace

std::string_view ClipPropertyName(ClipProperty p) {
    for (const auto& info : kProperties)
        if (info.property == p) return info.name;
    return "";
}

std::optional<ClipProperty> ClipPropertyFromName(std::string_view name) {
    for (const auto& info : kProperties)
        if (info.name == name) return info.property;
    return std::nullopt;
}

int ClipPropertyWidth(ClipProperty p) {
    for (const auto& info : kProperties)
        if (info.property == p) return info.width;
    return 0;
}

const ClipKey* ClipTrack::KeyAt(float t) const {
    if (keys.empty()) return nullptr;
    // Finds the first key later than t, so the key before it is in force. Of several keys at the
    // same time the last one wins: with keys at 0, 0.5 and 0.5, t = 0.5 gives the third.
    auto after =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const ClipKey& k) { return v < k.time; });
    return after == keys.begin() ? &keys.front() : &*(after - 1);
}

std::array<float, 4> ClipTrack::Sample(float t) const {
    if (keys.empty()) return {};
    auto after =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const ClipKey& k) { return v < k.time; });
    if (after == keys.begin()) return keys.front().value;
    const ClipKey& a = *(after - 1);
    if (after == keys.end() || stepped) return a.value;
    const ClipKey& b = *after;  // b.time > t >= a.time
    // The divisor is above zero even where keys share a time, because b is strictly later than t.
    // Keys at 0 and 0.5 with values 1 and 2 give u = 0.25 and the value 1.25 at t = 0.125.
    float u = (t - a.time) / (b.time - a.time);
    std::array<float, 4> out{};
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = a.value[i] + (b.value[i] - a.value[i]) * u;
    return out;
}

void AnimationClip::Normalise() {
    float latest = 0;
    for (ClipTrack& track : tracks) {
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const ClipKey& a, const ClipKey& b) { return a.time < b.time; });
        if (track.property == ClipProperty::Sprite) track.stepped = true;
        if (!track.keys.empty()) latest = std::max(latest, track.keys.back().time);
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    if (!events.empty()) latest = std::max(latest, events.back().time);
    // A length given beforehand stays, even when keys or events lie beyond it; a clip with neither
    // keeps 0.
    if (length <= 0) length = latest;
}

}  // namespace engine
