#pragma once
// Where the characters the shipped UI font lacks (song titles in any script) can come from: a
// CJK-capable font of the system, as Debian's font packages install it.
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

struct FontFace {
    std::filesystem::path file;
    int index = 0;  // the face within a collection
};

// Debian's CJK fonts, best first: Noto Sans CJK SC Bold (the family the UI font is cut from, so
// a title drawn in it matches the rest), then other Noto and WenQuanYi faces.
std::vector<FontFace> CjkFallbackCandidates();
// The first of `candidates` whose file exists; nullopt when none does.
std::optional<FontFace> FindFallbackFont(const std::vector<FontFace>& candidates = CjkFallbackCandidates());

}  // namespace engine
