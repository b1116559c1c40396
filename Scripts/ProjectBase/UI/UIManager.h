#pragma once
// Owns the UI root: finds or makes the canvas and the event system, opens panels by name onto
// four layers, keeps the open panels and the escape stack, plays the panels' UI animations one
// at a time, and offers screen metrics and pointer-event hooks for widgets.
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/tween/Tween.h"
#include "Engine/ui/CanvasScaler.h"
#include "Engine/ui/EventData.h"
#include "Engine/ui/RectTransform.h"
#include "ProjectBase/ResManager/ResManager.h"
#include "ProjectBase/UI/BasePanel.h"
#include "ProjectBase/base/SingletonBase.h"

namespace game {

class UIManager : public SingletonBase<UIManager> {
public:
    enum class UIM_layer { Top = 0, Mid = 1, Bottom = 2, System = 3 };

    UIManager();

    // Opens the panel from panelPath + panelName, or shows it again when it is registered.
    template <class T>
    void ShowPanel(const std::string& panelName, UIM_layer layer = UIM_layer::Mid,
                   std::function<void(T*)> callback = nullptr, const std::string& panelPath = "UI/");
    template <class T>
    void AddPanel(T* panelComp, UIM_layer layer = UIM_layer::Mid);
    template <class T>
    T* GetPanel(const std::string& panelName) const {
        auto it = pnlDictionary.find(panelName);
        return it == pnlDictionary.end() ? nullptr : dynamic_cast<T*>(it->second.Get());
    }
    // Unregisters the panel and destroys its object at the end of the frame.
    void HidePanel(const std::string& panelName);
    Transform* GetLayerFather(UIM_layer layer) const;
    void PanelChangeHandle() {}

    // The UI animation queue: one sequence plays at a time, the others wait paused.
    void AddUiAinimation(Tween anim);
    void RemoveUiAnimation(Tween anim);
    void SkipUiAnim(bool ifComplete);

    static Vector2 ScreenSzie() { return _screenSize; }
    static bool isPortrait();
    static float AspectRatio() { return _screenSize.y / _screenSize.x; }
    static float GetWidthScale() { return std::max(AspectRatio() / 1.7777778f, 1.0f); }
    static float GetHeightScale() { return std::max(1.7777778f / AspectRatio(), 1.0f); }

    static void AddCustomEventListener(Component* control, EventTriggerType type,
                                       Callback<BaseEventData&> callBack);
    static void ClearCustomEvent(Component* control);

    std::unordered_map<std::string, Handle<BasePanel>> pnlDictionary;

    // For tests and tools: the escape stack, bottom first, and the animation slot.
    const std::vector<Handle<BasePanel>>& escapeStack() const { return pnlList; }
    bool animationSlotTaken() const { return playingSeq.has_value(); }
    size_t waitingAnimations() const { return preparateSeqList.size(); }

private:
    void OnEscapeDown(int);
    void PumpAnimations();
    Transform* LayerFor(UIM_layer layer) const;
    void Register(const std::string& name, BasePanel* panel);

    std::vector<Handle<BasePanel>> pnlList;
    std::vector<Tween> preparateSeqList;
    std::optional<Tween> playingSeq;
    Handle<RectTransform> canvasRect;
    Handle<CanvasScaler> canvasScaler;
    Handle<Transform> bot, mid, top, system;
    static inline Vector2 _screenSize{1080, 1920};
};

template <class T>
void UIManager::ShowPanel(const std::string& panelName, UIM_layer layer, std::function<void(T*)> callback,
                          const std::string& panelPath) {
    if (auto it = pnlDictionary.find(panelName); it != pnlDictionary.end() && it->second) {
        BasePanel* existing = it->second.Get();
        existing->ShowMe();
        if (callback) callback(dynamic_cast<T*>(existing));
        return;
    }
    GameObject* obj = ResManager::Instance().Load<GameObject>(panelPath + panelName);
    if (!obj) {
        Debug::LogError("UIManager: no panel template at \"" + panelPath + panelName + "\"");
        return;
    }
    T* panel = obj->GetComponent<T>();
    if (!panel) {
        Debug::LogError("UIManager: the template \"" + panelPath + panelName + "\" carries no " +
                        std::string(T::kTypeName));
        DestroyImmediate(obj);
        return;
    }
    obj->transform()->SetParent(LayerFor(layer), false);
    if (auto* rt = dynamic_cast<RectTransform*>(obj->transform())) {
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
        rt->SetLocalPosition(Vector3::Zero());
        rt->SetLocalScale(Vector3::One());
        rt->SetSizeDelta({0, 0});
    }
    obj->name = panelName;
    Register(panelName, panel);
    if (callback) callback(panel);
    panel->ShowMe();
    PanelChangeHandle();
}

template <class T>
void UIManager::AddPanel(T* panelComp, UIM_layer) {
    if (!panelComp || !panelComp->IsAlive()) {
        Debug::Log("Add panel not found");
        return;
    }
    const std::string name = panelComp->gameObject()->name;
    if (GetPanel<T>(name)) {
        Debug::Log("Add panel already exist");
        return;
    }
    Transform* t = panelComp->transform();
    t->SetLocalPosition(Vector3::Zero());
    t->SetLocalScale(Vector3::One());
    if (auto* rt = dynamic_cast<RectTransform*>(t)) {
        rt->SetOffsetMin({0, 0});
        rt->SetOffsetMax({0, 0});
    }
    Register(name, panelComp);
}

}  // namespace game
