#pragma once
// The music clock: owns the song and its beat analysis, starts and stops the song, keeps the
// music time (the audio clock since the last start, without the global audio pause), counts
// the beats it has reached and raises the win event once the song is over.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Engine/assets/TextAsset.h"
#include "Engine/audio/AudioSource.h"
#include "Game/MusicAnalysisResult.h"
#include "ProjectBase/base/SingletonMono.h"

namespace game {

class AdvancedMusicManager : public SingletonMono<AdvancedMusicManager> {
public:
    static constexpr std::string_view kTypeName = "AdvancedMusicManager";
    const char* TypeName() const override { return kTypeName.data(); }

    Handle<AudioSource> audioSource;              // plays the song; Init takes this object's own when unset
    std::shared_ptr<TextAsset> analysisJsonFile;  // the beat-analysis JSON
    std::optional<MusicAnalysisResult> analysisResult;
    // Why an analysis that was given is refused (malformed, beats out of order, a tempo out of
    // range, no beat before the song's end); empty otherwise. The refused panel shows it.
    std::string refusedReason;
    int32_t currentBeatIndex = 0;
    bool isPlaying = false;
    double currentMusicTime = 0;

    // Loads the analysis and, when that worked, builds the path.
    void Init();
    // (Re)starts the song and the music clock at 0.
    void StartMusic();
    // Stops the song; music time and beat count keep their last values.
    void StopMusic();

    // The music time at this moment, read from the audio clock now rather than at the frame's
    // step: the base against which a press's own moment is measured. The frozen reading while
    // the song is stopped.
    double MusicTimeNow() const;

    void Update() override;

    static constexpr auto Fields() {
        return std::tuple{Field("audioSource", &AdvancedMusicManager::audioSource),
                          Field("analysisJsonFile", &AdvancedMusicManager::analysisJsonFile)};
    }

private:
    void LoadAnalysisData();
    void DropLateBeats();  // beats after the song's end plus a second
    void ShowRefusal();    // the refused panel, with refusedReason
    void TriggerBeat(const BeatData& beat);
    // The audio clock without the time spent in the global audio pause.
    static double AudioClockNow();

    double startTime = 0;
};

}  // namespace game
