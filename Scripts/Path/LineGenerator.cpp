#include "Path/LineGenerator.h"

#include <algorithm>
#include <string>

#include "Game/AdvancedMusicManager.h"
#include "Game/PlayerControllor.h"
#include "ProjectBase/Constants/Constants.h"
#include "ProjectBase/Events/EventsManager.h"

namespace game {

void LineGenerator::InitLine() {
    Debug::Log("[LineGenerator] 初始化路径生成器");
    AdvancedMusicManager* amm = AdvancedMusicManager::Instance();
    if (!amm || !amm->analysisResult || amm->analysisResult->beats.empty()) {
        // Without beats there is no point 0 to stand on: nothing is built or started.
        Debug::LogError("[LineGenerator] 没有可用的节拍分析数据，路径未生成");
        return;
    }
    if (pointTimes && !pointTimes->empty()) {
        // The level's own points, as far as the song's (already trimmed) beats reach.
        std::vector<BeatData>& beats = amm->analysisResult->beats;
        const float last = beats.back().time;
        std::vector<BeatData> points;
        for (const BeatData& p : *pointTimes) {
            if (p.time <= last + 1e-4f) points.push_back(p);
        }
        if (!points.empty()) beats = std::move(points);
    }
    const MusicAnalysisResult& analysis = *amm->analysisResult;
    pathPoints.clear();
    disconnectIndices.clear();

    const auto beatCount = static_cast<int32_t>(analysis.beats.size());
    Debug::Log("beats总数" + std::to_string(beatCount));
    const float beatDuration = 60.0f / std::max(analysis.tempo, 1.0f);

    PathLayout layout =
        BuildPathLayout(transform()->position(), beatCount, PathTuning{beatsDx, gapBeatsRatio},
                        levelTable ? *levelTable : EffectBeats::EftBeats());
    pathPoints = layout.points;
    disconnectIndices = layout.disconnectIndices;
    // Copies are made point by point, obstacle before marker, so the generator's children stand
    // in the order of the points.
    for (int32_t j = 0; j < beatCount; ++j) {
        const Vector3 q = pathPoints[static_cast<size_t>(j)];
        auto banner = layout.banners.find(j);
        if (banner != layout.banners.end() && banner->second != EffectBeats::BannerType::Disconnect) {
            if (GameObject* copy = SpawnCopy(ObstaclePre, q, transform())) {
                if (banner->second == EffectBeats::BannerType::BannerStatic)
                    obstaclesAtPoint[j] = Handle<GameObject>(copy);
            }
            if (banner->second == EffectBeats::BannerType::BannerMove && ObstaclePre) {
                // An obstacle already standing here under the generator is taken over.
                const std::string templateName = TemplateName(ObstaclePre);
                for (Transform* child : transform()->children()) {
                    if (Vector3::Distance(child->position(), q) < 0.01f &&
                        child->gameObject()->name.find(templateName) != std::string::npos) {
                        obstaclesAtPoint[j] = Handle<GameObject>(child->gameObject());
                        break;
                    }
                }
            }
        }
        SpawnCopy(lienPrePoint, q, transform());
    }
    Debug::Log("[LineGenerator] 路径生成完成，点数: " + std::to_string(pathPoints.size()));

    if (!playerTransform) {
        if (auto* pc = FindObjectOfType<PlayerControllor>())
            playerTransform = Handle<Transform>(pc->transform());
    }
    if (playerTransform) {
        playerTransform->SetPosition(pathPoints[0]);
    } else {
        Debug::LogWarning("[LineGenerator] 未找到 PlayerControllor，玩家不会自动沿路径移动");
    }

    amm->StartMusic();
    if (playerTransform) StartCoroutine(MoveAlongPathCoroutine(beatDuration));
}

void LineGenerator::Start() {
    // A starting score set in the scene is not announced.
    scoreCheck = playerScore;
    // The play state learns of the win as the HUD does, from the music clock's event.
    EventsManager::Instance().AddEventsListener<int32_t>(
        Constants::GAMEWIN, Callback<int32_t>::Bind(this, &LineGenerator::OnGameWin));
    _listensForWin = true;
}

void LineGenerator::Update() {
    if (scoreCheck == playerScore) return;
    scoreCheck = playerScore;
    EventsManager::Instance().EventTrigger<int32_t>(Constants::UPDATE_SCORE, playerScore);
}

}  // namespace game
