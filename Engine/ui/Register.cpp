/*
 * Enters the UI's components in the registry under the names their classes declare. RectTransform
 * takes the separate call for transforms, and the other types go through one small helper.
 */
#include "Engine/ui/Register.h"

#include "Engine/core/ComponentRegistry.h"
#include "Engine/ui/Button.h"
#include "Engine/ui/Canvas.h"
#include "Engine/ui/CanvasGroup.h"
#include "Engine/ui/CanvasScaler.h"
#include "Engine/ui/EventSystem.h"
#include "Engine/ui/EventTrigger.h"
#include "Engine/ui/Image.h"
#include "Engine/ui/InputField.h"
#include "Engine/ui/RectTransform.h"
#include "Engine/ui/Scrollbar.h"
#include "Engine/ui/Slider.h"
#include "Engine/ui/Text.h"
#include "Engine/ui/Toggle.h"

namespace engine {

namespace {
// The name comes from T::kTypeName. A subclass that declares none of its own would inherit its
// base's and be registered under that name.
template <class T>
void Add(ComponentRegistry& r) {
    r.Register<T>(T::kTypeName);
}
}  // namespace

void RegisterUiComponents(ComponentRegistry& r) {
    r.RegisterTransform<RectTransform>(RectTransform::kTypeName);
    Add<Canvas>(r);
    Add<CanvasScaler>(r);
    Add<CanvasGroup>(r);
    Add<Image>(r);
    Add<Text>(r);
    Add<Button>(r);
    Add<Toggle>(r);
    Add<Slider>(r);
    Add<Scrollbar>(r);
    Add<InputField>(r);
    Add<EventTrigger>(r);
    Add<EventSystem>(r);
}

}  // namespace engine
