#include "Game/AdvancedMusicManager.h"

#include "Engine/audio/AudioSettings.h"
#include "Game/AnalysisParser.h"
#include "Path/LineGenerator.h"
#include "ProjectBase/Constants/Constants.h"
#include "ProjectBase/Events/EventsManager.h"
#include "ProjectBase/UI/UIManager.h"
#include "UI/RefusedPanel.h"

namespace game {

double AdvancedMusicManager::AudioClockNow() {
    // The device clock keeps counting while audio output is paused; the song does not. Reading
    // the clock without the paused stretches keeps music time on the song's position after the
    // pause panel resumes.
    return AudioSettings::dspTimeExcludingPause();
}

void AdvancedMusicManager::Init() {
    LoadAnalysisData();
    if (!audioSource) audioSource = Handle<AudioSource>(GetComponent<AudioSource>());
    if (analysisResult) DropLateBeats();
    if (!analysisResult) {
        if (!refusedReason.empty()) ShowRefusal();
        return;
    }
    Debug::Log("LineGenerator.Instance.InitLine();开始生成路径...");
    if (LineGenerator* generator = LineGenerator::Instance()) generator->InitLine();
}

void AdvancedMusicManager::LoadAnalysisData() {
    if (!analysisJsonFile) {
        Debug::LogError("未分配分析数据JSON文件!");
        return;
    }
    AnalysisParse parsed = ParsePlayableAnalysis(analysisJsonFile->text);
    analysisResult = std::move(parsed.result);
    refusedReason.clear();
    if (!analysisResult) {
        refusedReason = parsed.error;
        Debug::LogError("分析数据无效: " + parsed.error);
        return;
    }
    Debug::Log("音乐分析数据加载成功!");
    Debug::Log("节奏: " + FormatFloat(analysisResult->tempo) + " BPM");
}

void AdvancedMusicManager::DropLateBeats() {
    const AudioClip* clip = audioSource ? audioSource->clip.get() : nullptr;
    const double songSeconds = clip ? clip->length() : 0.0;
    if (songSeconds <= 0) return;  // no song to measure against: nothing is known to be late
    const size_t dropped = DropBeatsAfterSongEnd(*analysisResult, songSeconds);
    if (dropped == 0) return;
    if (analysisResult->beats.empty()) {
        analysisResult.reset();
        refusedReason = "every beat lies after the song's end at " + FormatFixed(songSeconds, 2) + " s";
        Debug::LogError("分析数据无效: " + refusedReason);
        return;
    }
    Debug::LogWarning("Analysis: " + std::to_string(dropped) + " beats after the song's end at " +
                      FormatFixed(songSeconds, 2) + " s are dropped");
}

void AdvancedMusicManager::ShowRefusal() {
    const std::string reason = refusedReason;
    UIManager::Instance().ShowPanel<RefusedPanel>("RefusedPanel", UIManager::UIM_layer::Top,
                                                  [reason](RefusedPanel* panel) {
                                                      if (panel) panel->SetReason(reason);
                                                  });
}

void AdvancedMusicManager::StartMusic() {
    if (!audioSource || !analysisResult) return;
    // Read before playback is requested: music time 0 is the moment of the request.
    startTime = AudioClockNow();
    audioSource->Play();
    currentBeatIndex = 0;
    isPlaying = true;
    Debug::Log("开始播放音乐...");
}

void AdvancedMusicManager::StopMusic() {
    if (!audioSource) return;
    audioSource->Stop();
    isPlaying = false;
    Debug::Log("停止播放音乐");
}

double AdvancedMusicManager::MusicTimeNow() const {
    return isPlaying ? AudioClockNow() - startTime : currentMusicTime;
}

void AdvancedMusicManager::TriggerBeat(const BeatData&) {}

void AdvancedMusicManager::Update() {
    if (!analysisResult) return;  // no win event without an analysis
    const auto& beats = analysisResult->beats;
    const auto beatCount = static_cast<int32_t>(beats.size());
    if (isPlaying) {
        currentMusicTime = AudioClockNow() - startTime;
        while (currentBeatIndex < beatCount &&
               currentMusicTime >= static_cast<double>(beats[static_cast<size_t>(currentBeatIndex)].time)) {
            TriggerBeat(beats[static_cast<size_t>(currentBeatIndex)]);
            ++currentBeatIndex;
        }
    }
    // No memory: raised again every frame once the song is over with every beat passed.
    if (audioSource && !audioSource->isPlaying() && currentBeatIndex > beatCount - 1)
        EventsManager::Instance().EventTrigger<int32_t>(Constants::GAMEWIN, 1);
}

}  // namespace game
