#pragma once
// The win panel's flower rain: when the panel first shows it plays its sound, then every 1 to
// 2.5 seconds it drops a burst of 2 to 5 flowers along a horizontal line through the spawn
// point, each with a random picture, fall speed and spin.
#include <cstdint>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "Engine/audio/AudioSource.h"
#include "Engine/render/Sprite.h"
#include "Engine/ui/RectTransform.h"
#include "ProjectBase/EngineApi.h"

namespace game {

class ChildWinPanel : public Component {
public:
    static constexpr std::string_view kTypeName = "ChildWinPanel";
    const char* TypeName() const override { return kTypeName.data(); }

    std::vector<std::shared_ptr<Sprite>> flowersSprites;  // pictures to pick from; may be empty
    Handle<GameObject> flowerPrefab;                      // the flower template, with FlowerFall
    // World units per second, larger bound first; set from the screen width on creation.
    Vector2 fallSpeedRange{0, 0};
    Vector2 rotationSpeedRange{-60, 60};  // degrees per second

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    static constexpr auto Fields() {
        return std::tuple{Field("flowersSprites", &ChildWinPanel::flowersSprites),
                          Field("flowerPrefab", &ChildWinPanel::flowerPrefab),
                          Field("flowerPointRect", &ChildWinPanel::flowerPointRect),
                          Field("fallSpeedRange", &ChildWinPanel::fallSpeedRange),
                          Field("rotationSpeedRange", &ChildWinPanel::rotationSpeedRange)};
    }

private:
    Routine SpawnLoop();
    // One flower from the template, placed on the spawn line and given its picture and speeds.
    void SpawnFlower(RectTransform* panelRect);

    Handle<AudioSource> audioSource;        // the win sound, on this object
    Handle<RectTransform> flowerPointRect;  // the centre of the spawn line
    float spawnIntervalMin = 1.0f;
    float spawnIntervalMax = 2.5f;
    int32_t spawnCountMin = 2;
    int32_t spawnCountMax = 5;
    Coroutine spawnCoroutine;
};

}  // namespace game
