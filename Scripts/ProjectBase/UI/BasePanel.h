#pragma once
// Base of every UI panel: on creation it finds the widgets below it, files them by their
// objects' names, and routes every button click and toggle change to OnBtnClick /
// OnToggleValueChange with that name.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/tween/Tween.h"
#include "Engine/ui/CanvasGroup.h"
#include "ProjectBase/EngineApi.h"

namespace game {

class BasePanel : public Component {
public:
    static constexpr std::string_view kTypeName = "BasePanel";

    // True while an animation given to AddUiAnimation waits or plays; escape is not passed then.
    bool isTweening = false;
    bool pauseOnShow = false;
    // When true the UI manager never puts this panel on its escape stack.
    bool withoutEscBtn = false;
    // The panel's canvas group, which AddUiAnimation makes non-interactive while it plays.
    Handle<CanvasGroup> cG;

    void Awake() override;
    void Start() override {}
    void OnDestroy() override {}
    void Update() override {}

    virtual void ShowMe() {}
    virtual void HideMe() {}
    virtual void OnEscape() { HideMe(); }

    static constexpr auto Fields() {
        return std::tuple{Field("pauseOnShow", &BasePanel::pauseOnShow),
                          Field("withoutEscBtn", &BasePanel::withoutEscBtn), Field("cG", &BasePanel::cG)};
    }

protected:
    virtual void OnBtnClick(const std::string& btnName) { (void)btnName; }
    virtual void OnToggleValueChange(const std::string& toggleName, bool value) {
        (void)toggleName;
        (void)value;
    }

    // Queues `anim` on the UI manager and tracks it; unless `interactable`, the canvas group
    // takes no input from the moment it plays until it completes.
    void AddUiAnimation(Tween anim, bool interactable = false);
    void RemoveUiAnimation(Tween anim);

    // The first widget of type T on objects named `objname`, or null.
    template <class T>
    T* GetControler(const std::string& objname) const {
        auto it = ctrlDictionary.find(objname);
        if (it == ctrlDictionary.end()) return nullptr;
        for (const auto& h : it->second)
            if (auto* t = dynamic_cast<T*>(h.Get())) return t;
        return nullptr;
    }

    // The T on `go` or on its nearest ancestor that has one.
    template <class T>
    static T* FindInParents(GameObject* go) {
        if (!go) return nullptr;
        for (Transform* t = go->transform(); t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }

    std::optional<Tween> nowSeq;

private:
    void GetAllControllor();
    template <class T>
    void FindeChildrenControl();

    std::unordered_map<std::string, std::vector<Handle<Component>>> ctrlDictionary;
};

}  // namespace game
