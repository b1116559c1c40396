#pragma once
// The offset calibration screen: a metronome at 100 bpm (its own click track, started on the
// audio clock like the song, so every click is heard exactly on its beat) with a pulse that
// lights on each click. The player taps along (the pad, a click or touch anywhere on the panel
// outside its buttons, or Space / J) twenty times; the trimmed median error of the taps after
// the first four is the suggested offset, which "AcceptBtn" saves and "CancelBtn" drops.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Engine/audio/AudioClip.h"
#include "Engine/audio/AudioSource.h"
#include "Engine/ui/Image.h"
#include "Engine/ui/Text.h"
#include "ProjectBase/UI/BasePanel.h"
#include "Timing/Calibration.h"

namespace game {

class CalibrationPanel : public BasePanel {
public:
    static constexpr std::string_view kTypeName = "CalibrationPanel";
    const char* TypeName() const override { return kTypeName.data(); }

    static constexpr double kFirstClick = 1.0;  // seconds into the click track
    static constexpr int kClicks = 60;

    // Opens the panel over everything else on screen: under the root canvas drawn last (the
    // title screen's own canvas sits over the UI manager's layers), or on the UI manager's Top
    // layer when there is no canvas yet. Null when the template cannot be loaded.
    static CalibrationPanel* Open();
    // Closes it, however it was opened.
    void Close();

    void Start() override;
    void Update() override;

    const CalibrationSession& session() const { return _session; }
    // The metronome's time now: seconds since its click track started.
    double TrackTime() const;
    // A click track: a short tick every 60 / bpm seconds from kFirstClick.
    static std::shared_ptr<AudioClip> MakeClickTrack(int sampleRate);

    static constexpr auto Fields() { return BasePanel::Fields(); }

protected:
    void OnBtnClick(const std::string& btnName) override;

private:
    void OnTap(double inputTime);
    void ShowStatus();
    bool OverAButton(Vector2 screenPos) const;

    CalibrationSession _session{kFirstClick};
    Handle<AudioSource> _source;
    double _startTime = 0;
    double _latency = 0;
    Handle<Image> _pulse;
    Handle<Text> _status;
    std::optional<int32_t> _suggested;
};

}  // namespace game
