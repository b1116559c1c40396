#include "UI/ChildWinPanel.h"

#include <algorithm>

#include "Engine/assets/Instantiate.h"
#include "Engine/render/SpriteRenderer.h"
#include "Engine/ui/Image.h"
#include "Game/FlowerFall.h"
#include "Library/Motion.h"

namespace game {

void ChildWinPanel::Awake() {
    audioSource = Handle<AudioSource>(GetComponent<AudioSource>());
    const auto width = static_cast<float>(Screen::width());
    fallSpeedRange = Vector2{width * 0.125f, width * 0.0625f};
}

void ChildWinPanel::Start() {
    if (audioSource) audioSource->Play();
    if (ReducedMotion()) return;  // the win sound, without the flower rain
    spawnCoroutine = StartCoroutine(SpawnLoop());
}

void ChildWinPanel::OnDisable() {
    if (spawnCoroutine) StopCoroutine(spawnCoroutine);
}

Routine ChildWinPanel::SpawnLoop() {
    Handle<RectTransform> panelRect(dynamic_cast<RectTransform*>(transform()));
    // The panel has just been shown and not laid out since it was hidden: place the spawn
    // point now, or the first burst would start from wherever the point stood then.
    if (panelRect) panelRect->ForceUpdateRectTransforms();
    while (gameObject()->activeInHierarchy()) {
        const int32_t count = Random::Range(spawnCountMin, spawnCountMax + 1);
        for (int32_t i = 0; i < count; ++i)
            SpawnFlower(panelRect.Get());
        co_await WaitForSeconds{Random::Range(spawnIntervalMin, spawnIntervalMax)};
    }
}

void ChildWinPanel::SpawnFlower(RectTransform* panelRect) {
    GameObject* flower = flowerPrefab ? Instantiate(flowerPrefab.Get()) : nullptr;
    if (!flower) return;
    auto* rect = dynamic_cast<RectTransform*>(flower->transform());
    if (panelRect && rect) {
        rect->SetParent(panelRect, false);
        const Vector3 p = flowerPointRect ? flowerPointRect->localPosition() : Vector3::Zero();
        const float spread = static_cast<float>(std::max(Screen::width(), Screen::height()));
        rect->SetLocalPosition(Vector3{p.x + Random::Range(-0.4f, 0.4f) * spread, p.y, p.z});
    }
    if (!flowersSprites.empty()) {
        const auto index = static_cast<size_t>(Random::Range(0, static_cast<int>(flowersSprites.size())));
        if (const auto& picture = flowersSprites[index]) {
            if (auto* sprite = flower->GetComponent<SpriteRenderer>())
                sprite->sprite = picture;
            else if (auto* image = flower->GetComponent<Image>())
                image->sprite = picture;
        }
    }
    if (!rect) return;
    // Both speeds are drawn even for a flower without FlowerFall, so what the template carries
    // does not shift the random draws of the flowers after it.
    const float fall = Random::Range(fallSpeedRange.x, fallSpeedRange.y);
    const float spin = Random::Range(rotationSpeedRange.x, rotationSpeedRange.y);
    if (auto* falling = flower->GetComponent<FlowerFall>()) {
        falling->fallSpeed = fall;
        falling->rotationSpeed = spin;
    }
}

}  // namespace game
