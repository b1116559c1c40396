/*
 * Looks the text up again on an update only when the current language differs from the one last
 * shown.
 */
#include "UI/LocalizedText.h"

#include "Engine/ui/Text.h"
#include "Library/Localization.h"

namespace game {

void LocalizedText::Start() {
    Update();
}

void LocalizedText::Update() {
    const std::string language = CurrentLanguage();
    if (language == _shown) return;
    _shown = language;
    if (auto* text = GetComponent<Text>()) text->text = Tr(key, language);
}

}  // namespace game
