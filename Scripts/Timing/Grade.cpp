/*
 * Maps a timing error to a grade, a grade to its points and word, and an accuracy to a rank. All
 * four functions are stateless and depend on their arguments alone.
 */
#include "Timing/Grade.h"

#include <cmath>

namespace game {

Grade GradeFor(double error, const GradeBounds& bounds) {
    const double off = std::abs(error);
    // Bounds are tested from the narrowest out and include their edge, so they must not decrease
    // from perfect to ok. With the defaults 0.045 s is Perfect, -0.1 s is Ok and 0.15 s is a Miss.
    if (off <= bounds.perfect) return Grade::Perfect;
    if (off <= bounds.good) return Grade::Good;
    if (off <= bounds.ok) return Grade::Ok;
    return Grade::Miss;
}

int32_t GradePoints(Grade grade) {
    switch (grade) {
        case Grade::Perfect:
            return 300;
        case Grade::Good:
            return 100;
        case Grade::Ok:
            return 50;
        case Grade::Miss:
            break;
    }
    return 0;
}

std::string_view GradeWord(Grade grade) {
    switch (grade) {
        case Grade::Perfect:
            return "Perfect";
        case Grade::Good:
            return "Good";
        case Grade::Ok:
            return "OK";
        case Grade::Miss:
            break;
    }
    return "Miss";
}

std::string_view RankFor(double accuracyPercent) {
    if (accuracyPercent >= 95) return "S";
    if (accuracyPercent >= 90) return "A";
    if (accuracyPercent >= 80) return "B";
    if (accuracyPercent >= 70) return "C";
    return "D";
}

}  // namespace game
