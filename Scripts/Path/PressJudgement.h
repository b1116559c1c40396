#pragma once
// Judges the HUD's hit and dash presses through the judge of the run's mode, and carries the
// outcome out on the path generator: with Classic rules the generator's own judgement decides
// (at the press's moment); with Precise rules the judge grades the press against the bugs and
// gaps of the path and the generator strikes, scores or counts the miss. Lives beside the
// generator, on its object, from the first press or HUD frame of the play.
//
// A press's moment is on the input clock; it is judged at the music time the player heard then:
// the music clock now, less the press's age, less the output latency, less the player's offset.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "ProjectBase/EngineApi.h"
#include "Timing/Judge.h"

namespace game {

class LineGenerator;

class PressJudgement : public Component {
public:
    static constexpr std::string_view kTypeName = "PressJudgement";
    const char* TypeName() const override { return kTypeName.data(); }

    // The judgement beside `generator` (made on first use); null without a generator or path.
    static PressJudgement* For(LineGenerator* generator);

    // The music time a press at input moment `inputTime` is judged at.
    double JudgedTime(double inputTime) const;
    // A hit or dash press at `inputTime`; nothing when presses are not judged now (no song
    // playing, the game paused, the play over).
    std::optional<Judgement> Press(PressKind kind, double inputTime);

    const Judge* judge() const { return _judge.get(); }
    JudgeMode mode() const { return _judge ? _judge->mode() : JudgeMode::Classic; }
    // The latest judgement and a count that moves with every one (for the HUD).
    const std::optional<Judgement>& last() const { return _last; }
    int64_t judgements() const { return _count; }
    int32_t livesLeft() const;

    void Update() override;

private:
    void Build(LineGenerator& generator);
    void CarryOut(LineGenerator& generator, const Judgement& j);
    void Note(const Judgement& j);
    // The tally so far, and the offset it suggests, for the screens after the play.
    void Publish();

    Handle<LineGenerator> _generator;
    std::unique_ptr<Judge> _judge;
    std::optional<Judgement> _last;
    int64_t _count = 0;
    int32_t _failsSeen = 0;
    double _latency = 0, _offset = 0;
    bool _finished = false;
};

}  // namespace game
