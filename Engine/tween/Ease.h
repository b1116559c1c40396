#pragma once
// The standard easing curves: each maps progress 0..1 to an eased share of the change, with
// 0 at the start and exactly 1 at the end (Back and Elastic overshoot on the way).
#include <optional>
#include <string_view>

namespace engine {

enum class Ease : unsigned char {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The curve a property tween uses when none is named.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased value at progress t (clamped to 0..1).
float EaseValue(Ease ease, float t);
// "OutQuad" -> Ease::OutQuad; nothing for an unknown name (exact, case-sensitive).
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace engine
