#pragma once
// Keyboard play on desktop: keys that press named UI buttons through the same click path a
// pointer tap takes. Each frame, for every binding whose key went down, the first active button
// of that name is clicked, unless other UI covers it (a tap there would not reach it either), so
// a key meant for the HUD does nothing while the pause panel lies over the HUD.
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Engine/ui/Button.h"
#include "ProjectBase/EngineApi.h"

namespace game {

struct KeyBinding {
    std::vector<std::string> keys;  // lower-case key names: "space", "left shift", "return", …
    std::string button;             // the name of the button's object

    static constexpr std::string_view kTypeName = "KeyBinding";
    static constexpr auto Fields() {
        return std::tuple{Field("keys", &KeyBinding::keys), Field("button", &KeyBinding::button)};
    }
};

class KeyboardButtons : public Component {
public:
    static constexpr std::string_view kTypeName = "KeyboardButtons";
    const char* TypeName() const override { return kTypeName.data(); }

    std::vector<KeyBinding> bindings;

    void Update() override;

    // The first active button whose object bears `name`, or null.
    static Button* FindButton(const std::string& name);
    // Whether a tap on the button's centre would land on it (or on something inside it).
    static bool ReachableByTap(const Button& button);

    static constexpr auto Fields() { return std::tuple{Field("bindings", &KeyboardButtons::bindings)}; }
};

}  // namespace game
