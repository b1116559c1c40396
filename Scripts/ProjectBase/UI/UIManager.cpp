/*
 * Runs the open panels, the escape stack and a one-slot animation queue over a canvas that
 * outlives scene loads. Construction finds or loads the canvas and event system, caches the four
 * layers, then subscribes to the escape event and the per-frame update. Panels enter through
 * Register and leave through HidePanel, which both update the name map and the stack. Animations
 * enter through AddUiAinimation, and PumpAnimations starts the next one once the slot is free.
 */
#include "ProjectBase/UI/UIManager.h"

#include <algorithm>

#include "Engine/render/Camera.h"
#include "Engine/ui/Canvas.h"
#include "Engine/ui/EventTrigger.h"
#include "ProjectBase/Events/EventsManager.h"
#include "ProjectBase/Mono/MonoController.h"

namespace game {

UIManager::UIManager() {
    GameObject* canvas = GameObject::FindWithTag("MainCanvas");
    GameObject* eventSystem = GameObject::FindWithTag("MainEventSystem");
    if (!canvas) canvas = ResManager::Instance().Load<GameObject>("UI/Canvas");
    if (!eventSystem) eventSystem = ResManager::Instance().Load<GameObject>("UI/EventSystem");
    if (!canvas) Debug::LogError("UIManager: no UI root canvas (tag \"MainCanvas\", template \"UI/Canvas\")");
    if (!eventSystem)
        Debug::LogError("UIManager: no event system (tag \"MainEventSystem\", template \"UI/EventSystem\")");
    DontDestroyOnLoad(canvas);
    DontDestroyOnLoad(eventSystem);
    if (canvas) {
        canvasRect = Handle<RectTransform>(dynamic_cast<RectTransform*>(canvas->transform()));
        canvasScaler = Handle<CanvasScaler>(canvas->GetComponent<CanvasScaler>());
        Transform* root = canvas->transform();
        bot = Handle<Transform>(root->Find("bot"));
        mid = Handle<Transform>(root->Find("mid"));
        top = Handle<Transform>(root->Find("top"));
        system = Handle<Transform>(root->Find("system"));
        if (auto* c = canvas->GetComponent<Canvas>()) c->worldCamera = Handle<Camera>(Camera::main());
    }
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    // The short side comes first whatever the orientation: 1920x1080 and 1080x1920 both give
    // {1080, 1920} and a ratio of about 1.78. It is taken once, so a later resize does not alter
    // it.
    _screenSize = {std::min(w, h), std::max(w, h)};
    Debug::Log("ScreenSize = (" + FormatFloat(_screenSize.x) + ", " + FormatFloat(_screenSize.y) + ")");
    Debug::Log("AspectRatio = " + FormatFloat(_screenSize.y / _screenSize.x));
    EventsManager::Instance().AddEventsListener<int>("OnEscapeDown",
                                                     Callback<int>::Bind(this, &UIManager::OnEscapeDown));
    if (MonoController* hub = MonoController::Instance())
        hub->AddUpdateListener(Callback<>::Bind(this, &UIManager::PumpAnimations));
}

void UIManager::OnEscapeDown(int) {
    if (pnlList.empty()) return;
    BasePanel* topPanel = pnlList.back().Get();
    // A busy or dead top panel swallows the escape: the one below is not asked.
    if (topPanel && !topPanel->isTweening) topPanel->OnEscape();
}

// The newest panel goes on the end and so gets escape first. ShowPanel does not come here for a
// panel that is still alive, so showing it again keeps its place in the stack. The panel must not
// be null.
void UIManager::Register(const std::string& name, BasePanel* panel) {
    pnlDictionary[name] = Handle<BasePanel>(panel);
    if (!panel->withoutEscBtn) pnlList.push_back(Handle<BasePanel>(panel));
}

void UIManager::HidePanel(const std::string& panelName) {
    auto it = pnlDictionary.find(panelName);
    if (it == pnlDictionary.end()) return;
    // Copied because the map entry is erased below. A panel that has already died is still
    // unlisted, just not destroyed again.
    Handle<BasePanel> panel = it->second;
    pnlList.erase(std::remove(pnlList.begin(), pnlList.end(), panel), pnlList.end());
    if (panel) Destroy(panel->gameObject());
    pnlDictionary.erase(it);
}

Transform* UIManager::LayerFor(UIM_layer layer) const {
    switch (layer) {
        case UIM_layer::System:
            return system.Get();
        case UIM_layer::Mid:
            return mid.Get();
        case UIM_layer::Top:
            return top.Get();
        default:
            return bot.Get();
    }
}

// Unlike LayerFor, which falls back to the bottom layer, a value outside the enum gives null here.
Transform* UIManager::GetLayerFather(UIM_layer layer) const {
    switch (layer) {
        case UIM_layer::Top:
            return top.Get();
        case UIM_layer::Mid:
            return mid.Get();
        case UIM_layer::Bottom:
            return bot.Get();
        case UIM_layer::System:
            return system.Get();
    }
    return nullptr;
}

void UIManager::AddUiAinimation(Tween anim) {
    // Whatever holds the slot when this one completes, the slot is freed.
    anim.WhenCompleted([this] { playingSeq.reset(); });
    // With A, B and C added in turn, A takes the slot while B and C are paused; once A completes,
    // the next update starts B, and C waits for B.
    if (playingSeq) {
        anim.Pause();
        preparateSeqList.push_back(anim);
    } else {
        playingSeq = anim;
    }
}

// Drops only a waiting animation; the one in the slot is left alone.
void UIManager::RemoveUiAnimation(Tween anim) {
    auto it = std::find(preparateSeqList.begin(), preparateSeqList.end(), anim);
    if (it != preparateSeqList.end()) preparateSeqList.erase(it);
}

void UIManager::SkipUiAnim(bool ifComplete) {
    if (playingSeq) {
        // A copy, because Finish can run the completion callback that empties playingSeq while the
        // tween is still in use.
        Tween t = *playingSeq;
        if (ifComplete)
            t.Finish();
        else
            t.Stop();
    }
    playingSeq.reset();
}

void UIManager::PumpAnimations() {
    if (playingSeq || preparateSeqList.empty()) return;
    Tween next = preparateSeqList.front();
    preparateSeqList.erase(preparateSeqList.begin());
    // The slot is taken before Play, so a callback that runs inside it and adds an animation
    // queues behind this one.
    playingSeq = next;
    next.Play();
}

// Reads the live size, unlike _screenSize; a square screen does not count as portrait.
bool UIManager::isPortrait() {
    return Screen::width() < Screen::height();
}

void UIManager::AddCustomEventListener(Component* control, EventTriggerType type,
                                       Callback<BaseEventData&> callBack) {
    if (!control || !control->IsAlive()) return;
    auto* trigger = control->GetComponent<EventTrigger>();
    if (!trigger) trigger = control->gameObject()->AddComponent<EventTrigger>();
    trigger->AddEntry(type, std::move(callBack));
}

// Drops every entry on the trigger, whoever added it; the component itself stays for later
// listeners.
void UIManager::ClearCustomEvent(Component* control) {
    if (!control || !control->IsAlive()) return;
    if (auto* trigger = control->GetComponent<EventTrigger>()) trigger->triggers.clear();
}

}  // namespace game
