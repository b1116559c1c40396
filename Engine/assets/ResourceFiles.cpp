/*
 * Joins each relative path to the root folder and asks the disk on each call; a file system error
 * in Exists counts as a missing file.
 */
#include "Engine/assets/ResourceFiles.h"

#include <system_error>

namespace engine {

bool FolderFiles::Exists(const std::string& relativePath) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(_root / relativePath, ec);
}

std::unique_ptr<ReadStream> FolderFiles::Open(const std::string& relativePath) const {
    return OpenFileStream(_root / relativePath);
}

std::string FolderFiles::Describe(const std::string& relativePath) const {
    return (_root / relativePath).string();
}

}  // namespace engine
