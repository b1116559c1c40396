#pragma once
// Puts the interface text for `key` in the player's language into the text widget on its object,
// when it starts and whenever the language setting changes.
#include <string>
#include <string_view>
#include <tuple>

#include "ProjectBase/EngineApi.h"

namespace game {

class LocalizedText : public Component {
public:
    static constexpr std::string_view kTypeName = "LocalizedText";
    const char* TypeName() const override { return kTypeName.data(); }

    std::string key;

    void Start() override;
    void Update() override;

    static constexpr auto Fields() { return std::tuple{Field("key", &LocalizedText::key)}; }

private:
    std::string _shown;  // the language shown
};

}  // namespace game
