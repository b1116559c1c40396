#include "Game/GameManager.h"

#include "Engine/render/Camera.h"
#include "Engine/ui/Canvas.h"
#include "Game/AdvancedMusicManager.h"
#include "Path/LineGenerator.h"
#include "ProjectBase/UI/UIManager.h"
#include "UI/GameC.h"

namespace game {

namespace {

// The UI root outlives the scene, but the camera it was given when it was made belongs to the
// first play-through's scene; a later play-through hands it this scene's camera.
void KeepCanvasCamera() {
    GameObject* root = GameObject::FindWithTag("MainCanvas");
    Canvas* canvas = root ? root->GetComponent<Canvas>() : nullptr;
    if (canvas && !canvas->worldCamera) canvas->worldCamera = Handle<Camera>(Camera::main());
}

}  // namespace

void GameManager::Start() {
    UIManager::Instance().ShowPanel<GameC>("GameC", UIManager::UIM_layer::Bottom, nullptr, "UI/");
    KeepCanvasCamera();
    AdvancedMusicManager* music = AdvancedMusicManager::Instance();
    if (!music) return;
    // Init starts the song once on its way (when the analysis loads); the start that counts is
    // this second one, in the same frame.
    music->Init();
    music->StartMusic();
}

void GameManager::OnDestroy() {
    SingletonMono<AdvancedMusicManager>::DestroyInstance();
    SingletonMono<LineGenerator>::DestroyInstance();
    UIManager::Instance().HidePanel("GameC");
}

}  // namespace game
