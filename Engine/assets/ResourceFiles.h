#pragma once
// Where packed files come from: a folder on desktop; an archive or a web fetch on a later port.
// Every read of a packed file goes through one of these, by a path relative to the assets folder
// ("Resources/UI/GameC.template.json", "Scenes/Game.scene.json").
#include <filesystem>
#include <memory>
#include <string>

#include "Engine/core/ReadStream.h"

namespace engine {

class ResourceFiles {
public:
    virtual ~ResourceFiles() = default;
    virtual bool Exists(const std::string& relativePath) const = 0;
    // Null when the file cannot be opened.
    virtual std::unique_ptr<ReadStream> Open(const std::string& relativePath) const = 0;
    // How messages name the file (its place on disk).
    virtual std::string Describe(const std::string& relativePath) const = 0;
};

// Packed files in a folder on disk.
class FolderFiles final : public ResourceFiles {
public:
    explicit FolderFiles(std::filesystem::path root) : _root(std::move(root)) {}
    const std::filesystem::path& root() const { return _root; }
    bool Exists(const std::string& relativePath) const override;
    std::unique_ptr<ReadStream> Open(const std::string& relativePath) const override;
    std::string Describe(const std::string& relativePath) const override;

private:
    std::filesystem::path _root;
};

}  // namespace engine
