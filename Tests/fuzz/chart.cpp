// The chart generator on any analysis the analyser could give: the bytes become strictly ascending
// beats (20-400 bpm with jitter, and now and then a beat only milliseconds after the last), accents,
// energies, half-beat accents, bars, phrases and sections of any metre. Every difficulty's level must keep
// the generator's promises whatever the music: rows only on beats that exist and only obstacles or gaps,
// finite headings that never turn the path back, no press on a quiet beat, in the lead-in or on the last
// point, and no two presses closer than the difficulty's minimum spacing.
#include <cmath>
#include <cstdlib>

#include "Chart/ChartFigures.h"
#include "Chart/ChartGenerator.h"

namespace {

namespace an = engine::analysis;
using game::ChartDifficulty;
using game::EffectBeats;

// Reads the input front to back; past its end every byte reads as 0.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : _data(data), _size(size) {}
    uint8_t Next() { return _at < _size ? _data[_at++] : 0; }
    double Unit() { return Next() / 255.0; }
    size_t Left() const { return _size - _at; }

private:
    const uint8_t* _data;
    size_t _size;
    size_t _at = 0;
};

constexpr size_t kBytesPerBeat = 4;
// Enough for the lead-in and three phrases of the longest bars (seven beats, four bars a phrase)
// after it, with sections, runs and rests between. The generator's work grows with the beats while
// what it decides repeats phrase by phrase: 96 beats run about four times as many inputs a second
// as 512, so the same hours try far more shapes of music.
constexpr size_t kMostBeats = 96;

an::AnalysisResult AnalysisFrom(Bytes& in) {
    an::AnalysisResult a;
    const uint8_t flags = in.Next();
    const double period = 60.0 / (20.0 + in.Unit() * 380.0);
    double t = in.Unit() * 10.0;
    a.tempo = 60.0 / period;
    const bool structured = (flags & 1) == 0;
    const size_t n = std::min(kMostBeats, in.Left() / kBytesPerBeat);
    int beatsPerBar = 4;
    int position = 0;
    int barsInPhrase = 3;  // bars since the phrase began
    for (size_t i = 0; i < n; ++i) {
        const uint8_t gap = in.Next();
        const uint8_t accent = in.Next();
        const uint8_t energy = in.Next();
        const uint8_t marks = in.Next();
        // Mostly near the tempo; a low gap byte with a mark is a double hit a few ms after the last.
        if (i > 0) t += (marks & 0x80) && gap < 16 ? 0.001 + gap * 0.002 : period * (0.5 + gap / 255.0);
        a.beats.push_back({t, (marks & 0x40) == 0});
        if (!structured) continue;
        if (i == 0 || (marks & 0x07) == 0x07) {  // a new section, of two to seven beats a bar
            an::Section s;
            s.firstBeat = i;
            s.bpm = a.tempo * (0.5 + (marks >> 3 & 3) * 0.5);
            s.beatsPerBar = 2 + (accent % 6);
            beatsPerBar = s.beatsPerBar;
            a.sections.push_back(s);
            position = 0;
            barsInPhrase = 3;
        } else if ((marks & 0x07) == 0x06) {
            position = 0;  // a bar cut short: the downbeat comes early
        }
        an::BeatShape shape;
        shape.accent = accent / 64.0;
        shape.energy = energy / 255.0;
        shape.barPosition = position;
        if (position == 0) barsInPhrase = (marks & 0x20) || barsInPhrase >= 3 ? 0 : barsInPhrase + 1;
        shape.phraseStart = position == 0 && barsInPhrase == 0;
        // Now and then the half beats are measured too (Hard may then press between beats).
        if (flags & 2) shape.offbeat = (accent ^ energy) / 128.0;
        a.shape.push_back(shape);
        position = (position + 1) % beatsPerBar;
    }
    a.audioDuration = t + 1.0;
    return a;
}

void Check(const an::AnalysisResult& analysis, ChartDifficulty difficulty) {
    const game::LevelTable table = game::GenerateChart(analysis, difficulty);
    // The rows are keyed on the chart's points: the beats, on Hard perhaps with half beats between.
    const an::AnalysisResult grid = game::ChartGrid(analysis, difficulty);
    if (grid.beats.size() < analysis.beats.size() || grid.beats.size() > 2 * analysis.beats.size())
        std::abort();
    for (size_t i = 1; i < grid.beats.size(); ++i) {
        if (!(grid.beats[i].time > grid.beats[i - 1].time)) std::abort();
    }
    const std::vector<bool> quiet = game::QuietBeats(grid);
    const auto n = static_cast<int32_t>(grid.beats.size());
    for (const auto& [key, row] : table) {
        if (row.bannerType != EffectBeats::BannerType::BannerStatic &&
            row.bannerType != EffectBeats::BannerType::Disconnect)
            std::abort();
        // An obstacle stands on its own point; a gap's row is the point after the gap.
        const int32_t lowest = row.bannerType == EffectBeats::BannerType::Disconnect ? 2 : 1;
        if (key < lowest || key > n) std::abort();
        if (!std::isfinite(row.angle) || std::fabs(row.angle) > 65.0f) std::abort();
        if (!std::isfinite(row.radius) || row.radius <= 0.0f) std::abort();
    }
    const std::vector<game::ChartEvent> events = game::EventsOf(table, grid.beats.size());
    if (events.size() != table.size()) std::abort();  // a row the level would never reach
    for (size_t i = 0; i < events.size(); ++i) {
        const auto beat = static_cast<size_t>(events[i].beat);
        if (beat < 3 || beat + 1 >= grid.beats.size() || quiet[beat]) std::abort();
        if (i > 0 && events[i].beat <= events[i - 1].beat) std::abort();  // one press per beat
    }
    const game::ChartFigures figures = game::MeasureChart(table, analysis, difficulty);
    if (figures.violations != 0) std::abort();
    if (!std::isfinite(figures.perMinute) || !std::isfinite(figures.accentRatio) ||
        !std::isfinite(figures.minSpacing))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in(data, size);
    const an::AnalysisResult analysis = AnalysisFrom(in);
    for (ChartDifficulty d : {ChartDifficulty::Easy, ChartDifficulty::Normal, ChartDifficulty::Hard})
        Check(analysis, d);
    return 0;
}
