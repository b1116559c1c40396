#include "Engine/assets/OverlayFiles.h"

#include <system_error>
#include <vector>

namespace engine {

OverlayFiles::OverlayFiles(std::unique_ptr<ResourceFiles> beneath) : _beneath(std::move(beneath)) {}

void OverlayFiles::MapFile(const std::string& relativePath, std::filesystem::path file) {
    Entry e;
    e.kind = Entry::Kind::File;
    e.file = std::move(file);
    _entries[relativePath] = std::move(e);
}

void OverlayFiles::MapMadeText(const std::string& relativePath,
                               std::function<std::optional<std::string>()> make, std::string description) {
    Entry e;
    e.kind = Entry::Kind::Made;
    // Held by pointer because a once_flag can be neither copied nor moved, while an Entry is moved
    // into the map.
    e.made = std::make_shared<MadeText>();
    e.made->make = std::move(make);
    e.made->description = std::move(description);
    _entries[relativePath] = std::move(e);
}

void OverlayFiles::Hide(const std::string& relativePath) {
    // A default Entry has the kind Hidden; it also replaces an earlier mapping of the path.
    _entries[relativePath] = Entry{};
}

const OverlayFiles::Entry* OverlayFiles::Find(const std::string& relativePath) const {
    auto it = _entries.find(relativePath);
    return it == _entries.end() ? nullptr : &it->second;
}

bool OverlayFiles::Exists(const std::string& relativePath) const {
    const Entry* e = Find(relativePath);
    if (!e) return _beneath && _beneath->Exists(relativePath);
    switch (e->kind) {
        case Entry::Kind::File: {
            std::error_code ec;
            // With an error code, a failed query gives false instead of throwing.
            return std::filesystem::is_regular_file(e->file, ec);
        }
        case Entry::Kind::Made:
            return true;  // made on the first open, which may still fail
        case Entry::Kind::Hidden:
            break;
    }
    return false;
}

std::unique_ptr<ReadStream> OverlayFiles::Open(const std::string& relativePath) const {
    const Entry* e = Find(relativePath);
    if (!e) return _beneath ? _beneath->Open(relativePath) : nullptr;
    switch (e->kind) {
        case Entry::Kind::File:
            return OpenFileStream(e->file);
        case Entry::Kind::Made: {
            MadeText& m = *e->made;
            // Simultaneous first opens wait here for a single make, and an empty result is kept
            // too.
            std::call_once(m.once, [&m] { m.text = m.make(); });
            if (!m.text) return nullptr;
            return OpenMemoryStream(std::vector<uint8_t>(m.text->begin(), m.text->end()));
        }
        case Entry::Kind::Hidden:
            break;
    }
    return nullptr;
}

std::string OverlayFiles::Describe(const std::string& relativePath) const {
    const Entry* e = Find(relativePath);
    if (!e) return _beneath ? _beneath->Describe(relativePath) : relativePath;
    switch (e->kind) {
        case Entry::Kind::File:
            return e->file.string();
        case Entry::Kind::Made:
            return e->made->description;
        case Entry::Kind::Hidden:
            break;
    }
    return relativePath + " (hidden)";
}

}  // namespace engine
