/*
 * Turns a panel's widget tree into name lookups and virtual calls, and passes its animations to
 * the shared queue. Awake runs one scan per widget type; each scan fills ctrlDictionary, which
 * GetControler reads later, and hooks buttons and toggles to the handlers a subclass overrides.
 * The callbacks hold a Handle to the panel, so one that fires after the panel is gone does
 * nothing.
 */
#include "ProjectBase/UI/BasePanel.h"

#include "Engine/ui/Button.h"
#include "Engine/ui/Image.h"
#include "Engine/ui/InputField.h"
#include "Engine/ui/Scrollbar.h"
#include "Engine/ui/Slider.h"
#include "Engine/ui/Text.h"
#include "Engine/ui/Toggle.h"
#include "ProjectBase/UI/UIManager.h"

namespace game {

// A subclass that overrides Awake must call this one, or its lookups stay empty and no click
// reaches it.
void BasePanel::Awake() {
    GetAllControllor();
}

void BasePanel::GetAllControllor() {
    FindeChildrenControl<Button>();
    FindeChildrenControl<Image>();
    FindeChildrenControl<Text>();
    FindeChildrenControl<Toggle>();
    FindeChildrenControl<Slider>();
    FindeChildrenControl<Scrollbar>();
    FindeChildrenControl<InputField>();
}

template <class T>
void BasePanel::FindeChildrenControl() {
    for (T* control : gameObject()->GetComponentsInChildren<T>(true)) {
        // The name as it is now: renaming the object later does not change the dispatch.
        std::string name = control->gameObject()->name;
        // One name can hold several widgets: an object with a Button and an Image gets two
        // entries, Button first, and GetControler picks by type.
        ctrlDictionary[name].push_back(Handle<Component>(control));
        Handle<BasePanel> self(this);
        if (auto* button = dynamic_cast<Button*>(control)) {
            button->onClick.AddListener([self, name] {
                if (self) self->OnBtnClick(name);
            });
        } else if (auto* toggle = dynamic_cast<Toggle*>(control)) {
            toggle->onValueChanged.AddListener([self, name](bool value) {
                if (self) self->OnToggleValueChange(name, value);
            });
        }
    }
}

void BasePanel::AddUiAnimation(Tween anim, bool interactable) {
    nowSeq = anim;
    isTweening = true;
    Handle<BasePanel> self(this);
    auto reset = [self] {
        if (!self) return;
        self->nowSeq.reset();
        self->isTweening = false;
    };
    anim.WhenCompleted(reset);
    if (!interactable) {
        // Input is blocked on play rather than here, because the animation may first wait its turn
        // in the queue.
        anim.WhenPlaying([self] {
            if (self && self->cG) self->cG->interactable = false;
        });
        anim.WhenCompleted([self] {
            if (self && self->cG) self->cG->interactable = true;
        });
    }
    anim.WhenEnded(reset);
    UIManager::Instance().AddUiAinimation(anim);
}

void BasePanel::RemoveUiAnimation(Tween anim) {
    UIManager::Instance().RemoveUiAnimation(anim);
}

}  // namespace game
