#pragma once
// Packed files with some of them stood in for: a file on disk, or a text made when it is first
// read, at the relative path of a packed file. Everything else comes from the files beneath.
// A player's own song goes in this way, so a scene loads it by the same resource path and the
// same loaders as the song that ships with the game.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Engine/assets/ResourceFiles.h"

namespace engine {

class OverlayFiles final : public ResourceFiles {
public:
    explicit OverlayFiles(std::unique_ptr<ResourceFiles> beneath);

    // Reads of `relativePath` come from `file`.
    void MapFile(const std::string& relativePath, std::filesystem::path file);
    // Reads of `relativePath` come from the text that `make` returns the first time the file is
    // opened; when it returns nothing the file cannot be opened (and is not made again).
    // `description` is how messages name it.
    void MapMadeText(const std::string& relativePath, std::function<std::optional<std::string>()> make,
                     std::string description);
    // `relativePath` reads as missing, whatever lies beneath.
    void Hide(const std::string& relativePath);

    bool Exists(const std::string& relativePath) const override;
    std::unique_ptr<ReadStream> Open(const std::string& relativePath) const override;
    std::string Describe(const std::string& relativePath) const override;

private:
    struct MadeText {
        std::function<std::optional<std::string>()> make;
        std::string description;
        std::once_flag once;
        std::optional<std::string> text;
    };
    struct Entry {
        enum class Kind { File, Made, Hidden } kind = Kind::Hidden;
        std::filesystem::path file;
        std::shared_ptr<MadeText> made;
    };
    const Entry* Find(const std::string& relativePath) const;

    std::unique_ptr<ResourceFiles> _beneath;
    std::map<std::string, Entry, std::less<>> _entries;
};

}  // namespace engine
