#pragma once
// Timing feedback on the HUD, in either judge mode: the grade of the latest press at the
// character with early or late and the error in ms; a hit-error bar of the last 20 presses as
// ticks on a ±180 ms scale, with its centre line and a marker at their mean; the combo, the
// accuracy and the misses left before the fail (lives); a sound of its own for every miss. The
// score text above stays as it is. After a Precise play, the offset it suggests is offered.
// Built in code under the HUD panel; it reads the press judgement, never the log.
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Engine/audio/AudioClip.h"
#include "Engine/audio/AudioSource.h"
#include "Engine/render/Camera.h"
#include "Engine/ui/Image.h"
#include "Engine/ui/Text.h"
#include "ProjectBase/EngineApi.h"
#include "Timing/TimingStats.h"

namespace game {

class LineGenerator;
class PressJudgement;

class TimingHud : public Component {
public:
    static constexpr std::string_view kTypeName = "TimingHud";
    const char* TypeName() const override { return kTypeName.data(); }

    static constexpr float kBarWidth = 720;       // canvas units for ±180 ms
    static constexpr float kGradeSeconds = 0.6f;  // how long a grade word stays

    void Start() override;
    void Update() override;

    // "Perfect", "Good · late 63 ms", "Miss · early 150 ms", "Miss", "Stray"; in Chinese
    // "完美", "不错 · 晚 63 ms", ...
    static std::string GradeText(const Judgement& j, std::string_view language = "en");
    // The tick's place on the bar for an error, canvas units from the centre (clamped to the bar).
    static float BarOffset(double error);

    Text* gradeText() const { return _grade.Get(); }
    Text* statsText() const { return _stats.Get(); }

private:
    GameObject* MakeChild(const std::string& name, Vector2 anchor, Vector2 position, Vector2 size);
    Image* MakeImage(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                     Color color);
    void PlaceAtCharacter();
    // Once a Precise play is over with enough judged presses, the offset their median error
    // suggests is offered: a button that takes it.
    void OfferOffset(const LineGenerator& line);
    void TakeOffer();
    LineGenerator* Line();

    Handle<Text> _grade, _stats;
    Handle<GameObject> _bar;
    Handle<Image> _mean;
    std::array<Handle<Image>, TimingStats::kRecent> _ticks;
    Handle<LineGenerator> _line;
    Handle<PressJudgement> _judgement;
    Handle<Camera> _camera;  // looked up once: finding the main camera searches the scene
    Handle<AudioSource> _missSource;
    Handle<GameObject> _offer;
    Handle<Text> _offerText;
    std::string _language;  // the language the words below are in
    std::string _comboWord, _livesWord;
    std::optional<int32_t> _offered;
    std::shared_ptr<AudioClip> _missClip;  // "Audio/Miss"
    int64_t _nextSearch = 0;
    int64_t _seen = 0;
    float _gradeAge = 1e9f;
    // The figures the stats line shows now.
    int _shownCombo = -1, _shownLives = -1;
    double _shownAccuracy = -1;
    // Where the ticks and the mean marker were placed last (NaN: not yet).
    std::array<float, TimingStats::kRecent> _tickAt = MakeUnplaced();
    float _meanAt = std::numeric_limits<float>::quiet_NaN();
    // The tally the bar shows now.
    struct BarKey {
        const TimingStats* stats = nullptr;
        size_t presses = 0;
        int32_t judged = -1, stray = -1;
        bool operator==(const BarKey&) const = default;
    };
    BarKey _barShown;
    static std::array<float, TimingStats::kRecent> MakeUnplaced() {
        std::array<float, TimingStats::kRecent> a;
        a.fill(std::numeric_limits<float>::quiet_NaN());
        return a;
    }
};

}  // namespace game
