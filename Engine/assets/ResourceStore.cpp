/*
 * Turns resource paths into templates and shared assets, which are cached and reused, and scene
 * files into live objects. LoadTemplate and LoadAsset return null silently when nothing is at the
 * path and log an error when a file is there but fails, while the FindOrLoad methods do the
 * building and hand the error text to their caller. All reads go through _files, so replacing it
 * empties both caches. Loading a scene sets a flag, and the next OnPreUpdate then drops the assets
 * that only the cache still holds before it runs the waiting loads.
 */
#include "Engine/assets/ResourceStore.h"

#include <algorithm>

#include "Engine/assets/AssetLoaders.h"
#include "Engine/assets/ObjectTreeBuilder.h"
#include "Engine/core/ComponentRegistry.h"
#include "Engine/persist/JsonText.h"

namespace engine {

namespace {

// "UI/GameC": relative, '/' between folders, no way out of the resources folder.
bool IsResourcePath(std::string_view p) {
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    // The `<=` lets the loop see the empty part after a trailing slash: for "UI/" the second round
    // starts at 3, the size, and the path is refused.
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        std::string_view part =
            p.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return true;
}

// "UI/GameC" gives "GameC", the default name for a template's root and the name passed to an asset
// loader.
std::string LastPart(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

// Until SetRoot or SetFiles is called, files are read from Assets in the working directory.
ResourceStore::ResourceStore(World& world) : _world(world), _files(std::make_unique<FolderFiles>("Assets")) {
    RegisterDefaultLoaders();
}

ResourceStore::~ResourceStore() = default;

void ResourceStore::RegisterDefaultLoaders() {
    RegisterLoader<TextAsset>("TextAsset", {".json", ".txt"}, LoadTextAssetFile);
    // Textures and sprites share an extension, so one path can be loaded as either; the type name
    // in the cache key keeps the two apart.
    RegisterLoader<Texture>("Texture", {".png"}, LoadTextureFile);
    RegisterLoader<Sprite>("Sprite", {".png"}, LoadSpriteFile);
    RegisterLoader<AudioClip>("AudioClip", {".ogg", ".wav", ".flac", ".mp3"}, LoadAudioClipFile);
}

void ResourceStore::SetRoot(const std::filesystem::path& assetsFolder) {
    SetFiles(std::make_unique<FolderFiles>(assetsFolder));
}

void ResourceStore::SetFiles(std::unique_ptr<ResourceFiles> files) {
    _files = std::move(files);
    // Templates are objects of the world, so clearing the map alone would leave them there. A
    // handle whose template is already gone gives null and is skipped.
    for (auto& [path, root] : _templates)
        if (GameObject* g = root.Get()) _world.DestroyImmediate(g);
    _templates.clear();
    // This gives up only the cache's share: whoever holds an asset keeps it, and the next load
    // reads from the new files.
    _assets.clear();
}

void ResourceStore::RegisterLoader(std::type_index type, std::string typeName,
                                   std::vector<std::string> extensions, Loader loader) {
    // A type has one loader, so registering it again replaces the entry. Assets already cached
    // under the same type name stay as they are.
    for (auto& l : _loaders)
        if (l.type == type) {
            l = {type, std::move(typeName), std::move(extensions), std::move(loader)};
            return;
        }
    _loaders.push_back({type, std::move(typeName), std::move(extensions), std::move(loader)});
}

// The result points into _loaders, so it must not be kept across a call to RegisterLoader.
const ResourceStore::LoaderEntry* ResourceStore::FindLoader(std::type_index type) const {
    for (auto& l : _loaders)
        if (l.type == type) return &l;
    return nullptr;
}

// Extensions are tried in the order they were registered and the first existing file wins: with
// both "a.json" and "a.txt" present, the text asset "a" comes from "a.json". An empty result means
// no file was found.
std::string ResourceStore::FindFile(const LoaderEntry& loader, const std::string& path) const {
    for (const std::string& ext : loader.extensions) {
        std::string file = "Resources/" + path + ext;
        if (_files->Exists(file)) return file;
    }
    return {};
}

// ---------------------------------------------------------------- templates

GameObject* ResourceStore::LoadTemplate(std::string_view path) {
    std::string key(path);
    if (auto it = _templates.find(key); it != _templates.end() && it->second) return it->second.Get();
    // These checks are repeated in FindOrLoadTemplate, which would report an error; here a missing
    // template is an ordinary answer and must not reach the log.
    if (!IsResourcePath(key) || !_files->Exists("Resources/" + key + ".template.json")) return nullptr;
    std::string error;
    GameObject* root = FindOrLoadTemplate(key, error);
    if (!root) _world.log().Write(LogLevel::Error, error);
    return root;
}

GameObject* ResourceStore::FindOrLoadTemplate(std::string_view path, std::string& error) {
    std::string key(path);
    if (auto it = _templates.find(key); it != _templates.end()) {
        if (GameObject* g = it->second.Get()) return g;
        _templates.erase(it);  // destroyed by someone: built again
    }
    if (!IsResourcePath(key)) {
        error = "'" + key + "' is not a resource path";
        return nullptr;
    }
    std::string file = "Resources/" + key + ".template.json";
    if (!_files->Exists(file)) {
        error = "Template '" + key + "' (" + _files->Describe(file) + "): the file is missing";
        return nullptr;
    }
    // A template enters the cache only after its build, so the cache cannot catch a cycle. If A
    // refers to B and B to A, the list holds A and B when A is asked for again, and the recursion
    // stops here.
    if (std::find(_templatesInProgress.begin(), _templatesInProgress.end(), key) !=
        _templatesInProgress.end()) {
        error = "Template '" + key + "' (" + _files->Describe(file) +
                "): it refers to itself, directly or through other templates";
        return nullptr;
    }
    // Builds started inside this one push and pop in pairs, so the last element is this key again
    // when BuildTemplate returns.
    _templatesInProgress.push_back(key);
    GameObject* root = BuildTemplate(key, file, error);
    _templatesInProgress.pop_back();
    if (root) _templates[key] = Handle<GameObject>(root);
    return root;
}

// Each step that fails leaves its own text in `error`; the label put in front tells which template
// and file it concerns.
GameObject* ResourceStore::BuildTemplate(const std::string& path, const std::string& file,
                                         std::string& error) {
    const std::string label = "Template '" + path + "' (" + _files->Describe(file) + "): ";
    std::string text;
    if (!ReadText(file, text, error)) {
        error = label + error;
        return nullptr;
    }
    Json doc;
    if (!ParseJson(text, doc, error, /*allowComments=*/true)) {
        error = label + "the file is not JSON: " + error;
        return nullptr;
    }
    ObjectTreeBuilder builder(*this, _world, _world.Get<ComponentRegistry>(), GameObject::kTemplateScene);
    GameObject* root = builder.BuildTemplate(doc, LastPart(path), error);
    if (!root) error = label + error;
    return root;
}

// ---------------------------------------------------------------- assets

std::shared_ptr<void> ResourceStore::LoadAsset(std::type_index type, std::string_view path) {
    const LoaderEntry* loader = FindLoader(type);
    if (!loader) return nullptr;
    // The same path gives different keys for different types, such as "Texture|UI/Icon" and
    // "Sprite|UI/Icon". LoadAsset, FindLoadedAsset and FindOrLoadAsset must form the key alike, or
    // assets would be loaded twice.
    std::string key = loader->typeName + "|" + std::string(path);
    if (auto it = _assets.find(key); it != _assets.end()) return it->second;
    if (!IsResourcePath(path) || FindFile(*loader, std::string(path)).empty()) return nullptr;
    std::string error;
    auto asset = FindOrLoadAsset(type, path, error);
    if (!asset) _world.log().Write(LogLevel::Error, error);
    return asset;
}

// Looks only in the cache and reads no file, so null can also mean that the asset was not loaded
// yet or has been released.
std::shared_ptr<void> ResourceStore::FindLoadedAsset(std::type_index type, std::string_view path) const {
    const LoaderEntry* loader = FindLoader(type);
    if (!loader) return nullptr;
    auto it = _assets.find(loader->typeName + "|" + std::string(path));
    return it != _assets.end() ? it->second : nullptr;
}

std::shared_ptr<void> ResourceStore::FindOrLoadAsset(std::type_index type, std::string_view path,
                                                     std::string& error) {
    const LoaderEntry* loader = FindLoader(type);
    if (!loader) {
        error = "no loader for assets of type " + std::string(type.name());
        return nullptr;
    }
    std::string key = loader->typeName + "|" + std::string(path);
    if (auto it = _assets.find(key); it != _assets.end()) return it->second;
    if (!IsResourcePath(path)) {
        error = "'" + std::string(path) + "' is not a resource path";
        return nullptr;
    }
    std::string file = FindFile(*loader, std::string(path));
    if (file.empty()) {
        // The message names the file with the first extension only, though all were tried. A
        // loader therefore has to be registered with at least one extension.
        error = "no " + loader->typeName + " '" + std::string(path) + "' (" +
                _files->Describe("Resources/" + std::string(path) + loader->extensions.front()) + ")";
        return nullptr;
    }
    std::string problem;
    // The loader receives the store and may load further assets through it, so _assets can change
    // during this call; the result is stored by key afterwards.
    auto asset = loader->load(*this, file, LastPart(path), problem);
    if (!asset) {
        error =
            loader->typeName + " '" + std::string(path) + "' (" + _files->Describe(file) + "): " + problem;
        return nullptr;
    }
    // Only a success is cached, so a failed load is tried again on the next request.
    _assets[key] = asset;
    return asset;
}

// ---------------------------------------------------------------- files

std::unique_ptr<ReadStream> ResourceStore::Open(const std::string& file) const {
    return _files->Open(file);
}

bool ResourceStore::ReadText(const std::string& file, std::string& text, std::string& error) const {
    auto stream = _files->Open(file);
    if (!stream) {
        error = "the file cannot be opened";
        return false;
    }
    std::vector<uint8_t> bytes = ReadAll(*stream);
    // Leaves out a UTF-8 byte order mark, so that parsers see the text itself first: a 10-byte
    // file that starts with one gives 7 characters.
    size_t skip = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
    text.assign(reinterpret_cast<const char*>(bytes.data()) + skip, bytes.size() - skip);
    return true;
}

// ---------------------------------------------------------------- scenes

namespace {

// A scene name names a file under Scenes/ and nothing outside it: no "..", no root, no backslash.
bool StaysInScenes(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        // Setting `end` to the size makes the last part end the loop: "Game" gives end 4 and start
        // 5, past the size. "A/" gives start 2, equal to its size, so the empty part is still seen
        // and refused.
        if (end == std::string::npos) end = name.size();
        const std::string_view part(name.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

bool ResourceStore::ReadBuildList(std::vector<std::string>& scenes, std::string& error) const {
    const std::string file = "Scenes/BuildList.json";
    const std::string label = "Build list (" + _files->Describe(file) + "): ";
    std::string text;
    if (!_files->Exists(file)) {
        error = label + "the file is missing";
        return false;
    }
    Json doc;
    if (!ReadText(file, text, error) || !ParseJson(text, doc, error, true)) {
        error = label + error;
        return false;
    }
    auto list = doc.is_object() ? doc.find("scenes") : doc.end();
    // The order matters: `list` is dereferenced only once the document is known to be an object
    // that has the key.
    if (!doc.is_object() || list == doc.end() || !list->is_array()) {
        error = label + "expected {\"scenes\": [names]}";
        return false;
    }
    // A failure before this point leaves the caller's list untouched; a bad name further on leaves
    // the names accepted before it, so the list counts only when true is returned.
    scenes.clear();
    for (const Json& s : *list) {
        if (!s.is_string() || s.get_ref<const std::string&>().empty()) {
            error = label + "scene names must be non-empty strings";
            return false;
        }
        if (!StaysInScenes(s.get_ref<const std::string&>())) {
            error = label + "the scene name '" + s.get<std::string>() + "' leads out of the Scenes folder";
            return false;
        }
        scenes.push_back(s.get<std::string>());
    }
    return true;
}

bool ResourceStore::LoadSceneObjects(const std::string& name) {
    const std::string file = "Scenes/" + name + ".scene.json";
    const std::string label = "Scene '" + name + "' (" + _files->Describe(file) + "): ";
    auto fail = [&](const std::string& problem) {
        _world.log().Write(LogLevel::Error, label + problem);
        return false;
    };
    // The name becomes part of a path, so it is checked before the file is looked up or read.
    if (!StaysInScenes(name)) return fail("the name leads out of the Scenes folder");
    if (!_files->Exists(file)) return fail("the file is missing");
    std::string text, error;
    if (!ReadText(file, text, error)) return fail(error);
    Json doc;
    if (!ParseJson(text, doc, error, true)) return fail("the file is not JSON: " + error);
    ObjectTreeBuilder builder(*this, _world, _world.Get<ComponentRegistry>(), GameObject::kActiveScene);
    // Set before the build, so a scene that fails also leads to a release of the assets it loaded
    // and nobody kept.
    _releaseDue = true;
    if (!builder.BuildScene(doc, error)) return fail(error);
    return true;
}

// ---------------------------------------------------------------- asynchronous loads

size_t ResourceStore::ReleaseUnheldAssets() {
    size_t released = 0;
    // A sprite holds its texture: letting go of one can leave the other unheld, so go again.
    for (size_t before = SIZE_MAX; before != released;) {
        before = released;
        // A use count of 1 means the cache is the only holder. If a texture is visited before its
        // sprite, the first pass frees the sprite, the second the texture, and the third finds
        // nothing and ends the loop.
        released += std::erase_if(_assets, [](const auto& entry) { return entry.second.use_count() == 1; });
    }
    return released;
}

void ResourceStore::OnPreUpdate(World& world) {
    // The objects of the scene that was replaced were freed at the end of the last frame.
    if (_releaseDue) {
        _releaseDue = false;
        ReleaseUnheldAssets();
    }
    if (_pending.empty()) return;
    const int64_t frame = world.time().frameCount;
    // Loads asked for during this pass (by a completion callback) wait for the next frame.
    std::vector<PendingLoad> due;
    std::vector<PendingLoad> later;
    // A load asked for in frame 10 runs in frame 11 at the earliest. Both lists keep the order of
    // the requests.
    for (auto& p : _pending)
        (p.frame < frame ? due : later).push_back(std::move(p));
    // Put back before anything runs, so that a load requested by a callback is added to _pending
    // and not to the list being walked.
    _pending = std::move(later);
    for (auto& p : due)
        p.run();
}

}  // namespace engine
