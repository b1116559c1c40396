#pragma once
// Grades of a judged press by its timing error, their points, words and the rank of a run.
#include <cstdint>
#include <string_view>

namespace game {

enum class Grade : uint8_t { Perfect, Good, Ok, Miss };

// The error bounds, seconds on either side of a target. A press farther than `window` from
// every target judges nothing.
struct GradeBounds {
    double perfect = 0.045;
    double good = 0.090;
    double ok = 0.135;
    double window = 0.180;
};

// The grade of a press `error` seconds off its target (negative: early). Beyond `ok` it is a
// Miss, early or late; callers only judge presses inside `window`.
Grade GradeFor(double error, const GradeBounds& bounds = {});

// Points of a grade: 300, 100, 50 and 0.
int32_t GradePoints(Grade grade);
// "Perfect", "Good", "OK", "Miss".
std::string_view GradeWord(Grade grade);

// The rank of a run from its accuracy in percent: "S" from 95, "A" from 90, "B" from 80, "C" from
// 70, "D" below.
std::string_view RankFor(double accuracyPercent);

}  // namespace game
