#pragma once
// Synthetic test audio with exactly known beat times: clicks, or a drum-and-pluck groove.
// Rendered block by block (deterministic at any block size), so an hour never sits in memory.
// Header-only: the analysis tests and the analysis benchmark both use it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

namespace tamsine::testaudio {

// Beat times of a tempo map: bpm[i] holds from segment start startBeat[i] (in beats) on.
inline std::vector<double> BeatTimes(double firstBeat, double seconds, const std::vector<double>& bpmAtBeat,
                                     int beatsPerSegment) {
    std::vector<double> times;
    double t = firstBeat;
    for (int i = 0; t < seconds; ++i) {
        times.push_back(t);
        const std::size_t segment = std::min(
            bpmAtBeat.size() - 1, static_cast<std::size_t>(beatsPerSegment > 0 ? i / beatsPerSegment : 0));
        t += 60.0 / bpmAtBeat[segment];
    }
    return times;
}

inline std::vector<double> SteadyBeats(double bpm, double seconds, double firstBeat = 0.5) {
    return BeatTimes(firstBeat, seconds, {bpm}, 0);
}

enum class Voice { Click, Kick, Snare, Hat, Pluck, Bass, Pad };

struct Hit {
    double time = 0.0;
    Voice voice = Voice::Click;
    double gain = 1.0;
    double pitchHz = 220.0;  // pitched voices only
};

// Clicks on every beat.
inline std::vector<Hit> ClickTrack(const std::vector<double>& beats) {
    std::vector<Hit> hits;
    for (double t : beats)
        hits.push_back({t, Voice::Click, 0.8});
    return hits;
}

// Kick and a bass note on odd beats, snare on even beats, hats on beats and half-beats, a plucked
// chord on each beat and a soft pad chord on each bar: attacks from instant (drums) to 25 ms (pad).
inline std::vector<Hit> Groove(const std::vector<double>& beats) {
    static constexpr double kChords[4][3] = {
        {220.0, 277.2, 329.6}, {196.0, 246.9, 293.7}, {174.6, 220.0, 261.6}, {196.0, 246.9, 311.1}};
    std::vector<Hit> hits;
    for (std::size_t i = 0; i < beats.size(); ++i) {
        const double t = beats[i];
        // Gains keep the sum of everything that can sound at once below full scale.
        hits.push_back({t, i % 2 == 0 ? Voice::Kick : Voice::Snare, 0.3});
        hits.push_back({t, Voice::Hat, 0.1});
        if (i + 1 < beats.size()) hits.push_back({0.5 * (t + beats[i + 1]), Voice::Hat, 0.06});
        const auto& chord = kChords[(i / 4) % 4];
        for (double hz : chord)
            hits.push_back({t, Voice::Pluck, 0.05, hz});
        if (i % 2 == 0) hits.push_back({t, Voice::Bass, 0.14, chord[0] / 4.0});
        if (i % 4 == 0) {
            for (double hz : chord)
                hits.push_back({t, Voice::Pad, 0.025, hz * 2.0});
        }
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.time < b.time; });
    return hits;
}

class SongRenderer {
public:
    SongRenderer(int sampleRate, std::vector<Hit> hits) : _rate(sampleRate), _hits(std::move(hits)) {}

    // Adds every hit that sounds in [first, first + out.size()) samples; out is overwritten.
    void Render(std::int64_t first, std::span<float> out) {
        std::fill(out.begin(), out.end(), 0.0f);
        const std::int64_t end = first + static_cast<std::int64_t>(out.size());
        // Hits are sorted; skip those that ended before this block for good.
        while (_next < _hits.size() && Start(_hits[_next]) + Length() < first)
            ++_next;
        for (std::size_t h = _next; h < _hits.size(); ++h) {
            const std::int64_t s = Start(_hits[h]);
            if (s >= end) break;
            const std::int64_t from = std::max(first, s);
            const std::int64_t to = std::min(end, s + Length());
            for (std::int64_t n = from; n < to; ++n) {
                out[static_cast<std::size_t>(n - first)] +=
                    static_cast<float>(Sample(_hits[h], h, n - s) * Release(n - s));
            }
        }
    }

private:
    std::int64_t Start(const Hit& hit) const {
        return static_cast<std::int64_t>(std::llround(hit.time * _rate));
    }
    std::int64_t Length() const { return static_cast<std::int64_t>(0.4 * _rate); }
    // A 20 ms fade before a hit is cut off; a hard cut would click like a new onset.
    double Release(std::int64_t n) const {
        return std::min(1.0, static_cast<double>(Length() - n) / (0.02 * _rate));
    }

    // Reproducible white noise in [-1, 1) from the hit and sample index.
    static double Noise(std::uint64_t hit, std::int64_t n) {
        std::uint64_t x = hit * 0x9e3779b97f4a7c15ULL + static_cast<std::uint64_t>(n) * 0xbf58476d1ce4e5b9ULL;
        x ^= x >> 31;
        x *= 0x94d049bb133111ebULL;
        x ^= x >> 29;
        return static_cast<double>(x >> 11) / static_cast<double>(1ULL << 52) - 1.0;
    }

    double Sample(const Hit& hit, std::size_t index, std::int64_t n) const {
        const double t = static_cast<double>(n) / _rate;
        const double twoPi = 2.0 * std::numbers::pi;
        switch (hit.voice) {
            case Voice::Click:
                return hit.gain * Noise(index, n) * std::exp(-t / 0.002);
            case Voice::Kick: {
                // Pitch falls from 150 to 50 Hz; the phase is the integral of that frequency.
                const double phase = twoPi * (50.0 * t + 100.0 * 0.03 * (1.0 - std::exp(-t / 0.03)));
                return hit.gain * std::sin(phase) * std::exp(-t / 0.12);
            }
            case Voice::Snare:
                return hit.gain * (0.6 * Noise(index, n) * std::exp(-t / 0.06) +
                                   0.4 * std::sin(twoPi * 190.0 * t) * std::exp(-t / 0.04));
            case Voice::Hat: {
                // First difference of noise: most of its energy sits above 5 kHz.
                const double hp = Noise(index, n) - Noise(index, n - 1);
                return hit.gain * 0.5 * hp * std::exp(-t / 0.02);
            }
            case Voice::Pluck: {
                double v = 0.0;
                for (int k = 1; k <= 6; ++k)
                    v += std::sin(twoPi * hit.pitchHz * k * t) / k;
                const double attack = std::min(1.0, t / 0.003);
                return hit.gain * attack * v * std::exp(-t / 0.25);
            }
            case Voice::Bass: {
                const double attack = std::min(1.0, t / 0.008);
                const double v =
                    std::sin(twoPi * hit.pitchHz * t) + 0.3 * std::sin(twoPi * 2.0 * hit.pitchHz * t);
                return hit.gain * attack * v * std::exp(-t / 0.3);
            }
            case Voice::Pad: {
                const double attack = std::min(1.0, t / 0.025);
                double v = 0.0;
                for (int k = 1; k <= 4; ++k)
                    v += std::sin(twoPi * hit.pitchHz * k * t) / (k * k);
                return hit.gain * attack * v;
            }
        }
        return 0.0;
    }

    double _rate;
    std::vector<Hit> _hits;
    std::size_t _next = 0;
};

}  // namespace tamsine::testaudio
