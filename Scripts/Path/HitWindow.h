#pragma once
// A hit window: when a press counts, on the music clock and, as a copy, on the frame clock.
// A negative bound means closed. The traversal opens windows of this type, the judgement asks
// them whether a press is inside, and anything that plays by the rules (the autoplay bot, a
// stricter judge) asks the same question, so nobody carries a second copy of the rule.
#include <optional>

namespace game {

struct HitWindow {
    double startMusic = -1, endMusic = -1;       // seconds of music time
    float startRealtime = -1, endRealtime = -1;  // seconds of frame-clock time

    // A window on the music clock; its frame-clock copy is shifted by `clockOffset`
    // (music time minus frame clock at the moment of opening).
    static HitWindow OnMusic(double start, double end, float clockOffset) {
        return {start, end, static_cast<float>(start) - clockOffset, static_cast<float>(end) - clockOffset};
    }
    // A window on the frame clock alone, for runs without a music clock.
    static HitWindow OnFrameClock(float start, float end) { return {-1, -1, start, end}; }

    bool hasMusicBounds() const { return startMusic >= 0 && endMusic >= 0; }
    bool hasRealtimeBounds() const { return startRealtime >= 0 && endRealtime >= 0; }
    bool isOpen() const { return hasMusicBounds() || hasRealtimeBounds(); }

    // Whether a press now is inside, both ends included. `musicTime` is the music clock's
    // reading, or nothing when there is no live music clock; the music bounds rule when they
    // can, the frame-clock copy otherwise.
    bool contains(std::optional<double> musicTime, float frameClock) const {
        if (musicTime && hasMusicBounds()) return startMusic <= *musicTime && *musicTime <= endMusic;
        if (hasRealtimeBounds()) return startRealtime <= frameClock && frameClock <= endRealtime;
        return false;
    }

    bool operator==(const HitWindow&) const = default;
};

}  // namespace game
