/*
 * Ties one judge to one path generator and keeps the two in step. Build takes a snapshot of beats,
 * obstacle points, gaps and timing settings; afterwards Press feeds the judge from input and
 * Update feeds it from the passing of time. In Precise mode the judge decides and the generator is
 * then changed to match; in Classic mode the generator decides and the judge records what changed.
 * Both routes end in Note, which keeps the latest judgement and publishes the tally to the
 * TimingSession, if there is one.
 */
#include "Path/PressJudgement.h"

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "Engine/audio/AudioSettings.h"
#include "Engine/input/Input.h"
#include "Game/AdvancedMusicManager.h"
#include "Path/LineGenerator.h"
#include "Timing/Calibration.h"
#include "Timing/ClassicJudge.h"
#include "Timing/PreciseJudge.h"
#include "Timing/TimingSession.h"
#include "Timing/TimingSettings.h"

namespace game {

namespace {
// Stands for "no song playing" in a Classic press. NaN compares unequal even to itself, so the
// rules in Build have to test for it with std::isnan.
constexpr double kNoMusicTime = std::numeric_limits<double>::quiet_NaN();
}  // namespace

// Build runs once, when the component is made, so the path must already have its points, obstacles
// and gaps. An empty path gives null and adds nothing, which lets a later call succeed.
PressJudgement* PressJudgement::For(LineGenerator* generator) {
    if (!generator || !generator->IsAlive() || generator->pathPoints.empty()) return nullptr;
    if (auto* existing = generator->GetComponent<PressJudgement>()) return existing;
    auto* made = generator->gameObject()->AddComponent<PressJudgement>();
    made->Build(*generator);
    return made;
}

void PressJudgement::Build(LineGenerator& generator) {
    _generator = Handle<LineGenerator>(&generator);
    std::vector<float> beats;
    // Without a music manager or an analysis the list stays empty, and the targets are built from
    // no beats.
    if (AdvancedMusicManager* amm = AdvancedMusicManager::Existing(); amm && amm->analysisResult)
        for (const BeatData& b : amm->analysisResult->beats)
            beats.push_back(b.time);
    std::set<int32_t> bugs;
    for (const auto& [point, obstacle] : generator.obstaclesAtPoint)
        bugs.insert(point);
    std::vector<TimingTarget> targets = BuildTargets(beats, bugs, generator.disconnectIndices);

    // The run's session when the game booted one; else the player's settings as stored.
    TimingSession* session = world().Find<TimingSession>();
    const JudgeMode mode = session ? session->mode() : LoadJudgeMode();
    // Milliseconds become seconds here, the unit of the music clock: 25 ms is kept as 0.025.
    _offset = (session ? session->offsetMs() : LoadAudioOffsetMs()) / 1000.0;
    _latency = AudioSettings::outputLatency();
    // Fails counted before this component existed are taken as seen, so Update does not report
    // them as new Classic misses.
    _failsSeen = generator.failCount;
    if (mode == JudgeMode::Precise) {
        generator.judgeOwnsMisses = true;
        _judge = std::make_unique<PreciseJudge>(std::move(targets));
    } else {
        LineGenerator* gen = &generator;
        // The game's own rules, at the press's moment; whatever they struck, cleared or dashed counts.
        auto rules = [gen](const game::Press& p) {
            // Success is read from what the call changed. If the score stays at 3 and the gap was
            // already registered, the press counts as having done nothing; a flag going from false
            // to true counts even with the score unchanged.
            const int32_t score = gen->playerScore;
            const bool registered = gen->disconnectHitRegistered;
            if (p.kind == PressKind::Hit && std::isnan(p.time))
                gen->RegisterHitOnDisconnect();
            else if (p.kind == PressKind::Hit)
                gen->RegisterHitOnDisconnectAt(p.time);
            else
                gen->RequestDash();
            return gen->playerScore != score || (!registered && gen->disconnectHitRegistered);
        };
        _judge = std::make_unique<ClassicJudge>(std::move(targets), rules);
    }
}

// With the music clock at 12.00, a press 0.03 s old, 0.05 latency and 0.02 offset, the result is
// 11.90. The 0 returned without a music manager or world looks like a real time, so callers check
// that the song is playing first.
double PressJudgement::JudgedTime(double inputTime) const {
    AdvancedMusicManager* amm = AdvancedMusicManager::Existing();
    World* w = World::Current();
    if (!amm || !w) return 0;
    const double age = w->Get<InputState>().Now() - inputTime;
    return amm->MusicTimeNow() - age - _latency - _offset;
}

std::optional<Judgement> PressJudgement::Press(PressKind kind, double inputTime) {
    LineGenerator* gen = _generator.Get();
    if (!gen || !_judge || Time::timeScale() == 0) return std::nullopt;
    AdvancedMusicManager* amm = AdvancedMusicManager::Existing();
    const bool playing = amm && amm->isPlaying;
    if (_judge->mode() == JudgeMode::Precise) {
        // These conditions bind Precise presses only; a Classic press still reaches the
        // generator's rules when no song plays.
        if (!playing || _finished || gen->failCount >= gen->failMax) return std::nullopt;
        const Judgement j = _judge->OnPress({kind, JudgedTime(inputTime)});
        CarryOut(*gen, j);
        Note(j);
        return j;
    }
    // Classic: the game's rules, at the press's moment while the song plays (else at the
    // clock's own reading, as they always were).
    const Judgement j = _judge->OnPress({kind, playing ? JudgedTime(inputTime) : kNoMusicTime});
    Note(j);
    return j;
}

void PressJudgement::CarryOut(LineGenerator& gen, const Judgement& j) {
    // The dash moves as it always did; only its judgement and score follow the Precise rules.
    if (j.press == PressKind::Dash) gen.RequestDashMove();
    // A stray press matched no target, so a life it costs is counted against point -1.
    if (j.kind == Judgement::Kind::Stray) {
        if (j.costsLife) gen.CountJudgedMiss(-1);
        _failsSeen = gen.failCount;
        return;
    }
    if (j.isMiss()) {
        gen.CountJudgedMiss(j.target.point);
        _failsSeen = gen.failCount;
        return;
    }
    // Only a bug has something to strike; a judged gap just adds its points.
    if (j.target.kind == TimingTarget::Kind::Bug) gen.StrikeObstacle(j.target.point);
    gen.playerScore += GradePoints(j.grade);
}

// Call this after the judge has taken in the event, since Publish copies the judge's statistics as
// they stand. That is why RecordMiss comes before Note in Update.
void PressJudgement::Note(const Judgement& j) {
    _last = j;
    ++_count;
    Publish();
}

int32_t PressJudgement::livesLeft() const {
    const LineGenerator* gen = _generator.Get();
    // Fails beyond the limit still read as 0 lives.
    return gen ? std::max(0, gen->failMax - gen->failCount) : 0;
}

void PressJudgement::Update() {
    LineGenerator* gen = _generator.Get();
    if (!gen || !_judge || _finished) return;
    AdvancedMusicManager* amm = AdvancedMusicManager::Existing();
    if (_judge->mode() == JudgeMode::Precise) {
        // Targets whose window closed unpressed; the window is measured on what is heard.
        if (amm && amm->isPlaying && Time::timeScale() != 0) {
            World* w = World::Current();
            std::vector<Judgement> missed;
            // A moment of "now" has age zero, so targets expire on the same latency- and
            // offset-corrected clock that presses are judged on.
            _judge->Expire(JudgedTime(w ? w->Get<InputState>().Now() : 0), missed);
            for (const Judgement& m : missed) {
                Note(m);
                gen->CountJudgedMiss(m.target.point);
            }
            _failsSeen = gen->failCount;
        }
    } else {
        // Classic misses are the traversal's: a bug reached un-hit.
        while (_failsSeen < gen->failCount) {
            // One judgement is noted per fail: a count that went from 1 to 3 since the last frame
            // gives two.
            ++_failsSeen;
            Judgement m;
            m.kind = Judgement::Kind::Missed;
            _judge->RecordMiss(m.target);
            Note(m);
        }
    }
    // Tested last, so the misses that end the play are still noted before later updates stop.
    if (gen->failCount >= gen->failMax) _finished = true;
}

void PressJudgement::Publish() {
    TimingSession* found = world().Find<TimingSession>();
    if (!found) return;
    TimingSession& session = *found;
    session.lastPlay = _judge->stats();
    if (_judge->mode() == JudgeMode::Precise) {
        // Classic plays skip this and leave the session's earlier suggestion as it was.
        session.suggestedOffsetMs = SuggestOffsetAfterPlay(_judge->stats().errors, session.offsetMs());
        session.suggestedFrom = "the median error of " + std::to_string(_judge->stats().pressesJudged()) +
                                " judged presses of the last play";
    }
}

}  // namespace game
