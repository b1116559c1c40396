#pragma once
// Interface texts in the player's language (中文 or English). Log lines are not translated.
#include <string>
#include <string_view>

namespace game {

// The text for `key` in `language` ("zh" or "en"); the key itself when the table lacks it.
std::string Tr(std::string_view key, std::string_view language);
// The same in the language of the current settings.
std::string Tr(std::string_view key);
// The current settings' language.
std::string CurrentLanguage();

}  // namespace game
