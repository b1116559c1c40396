#pragma once
// A packed text file (.json or .txt) as an asset: its resource name and its whole text, UTF-8.
#include <string>
#include <string_view>

namespace engine {

struct TextAsset {
    std::string name;
    std::string text;
    static constexpr std::string_view kTypeName = "TextAsset";
};

}  // namespace engine
