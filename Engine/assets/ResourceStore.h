#pragma once
// The resource store of a world: templates, sprites, textures, audio clips and text assets by
// resource path ("UI/GameC", "Sprites/Bug", "Music/Song": relative to Resources/, no extension),
// and the scene files under Scenes/. Loaded assets are kept: loading a path twice gives the same
// shared asset, and a template is built once and shared. Every packed file is read through the
// store's ResourceFiles. After a scene load, assets that nothing but the store holds any more
// (the pictures and sounds of the scene that went) are let go; they load again when asked for.
//
// Files, by what is asked for (the first that exists wins):
//   GameObject (a template)  Name.template.json
//   Sprite, Texture          Name.png, with an optional Name.png.json beside it (pivot,
//                            pixelsPerUnit, border, smooth)
//   AudioClip                Name.ogg, Name.wav, Name.flac, Name.mp3
//   TextAsset                Name.json, Name.txt
//
// A path with nothing of the asked type gives null and no log line; a file that is there but
// wrong gives null and one error line naming the file and the problem.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Engine/assets/ResourceFiles.h"
#include "Engine/assets/ResourceRequest.h"
#include "Engine/core/Service.h"
#include "Engine/core/World.h"

namespace engine {

class ResourceStore : public Service {
public:
    explicit ResourceStore(World& world);
    ~ResourceStore() override;

    // The assets folder, with Resources/ and Scenes/ in it ("Assets" in the working directory
    // until set). Forgets what was loaded from the old one.
    void SetRoot(const std::filesystem::path& assetsFolder);
    void SetFiles(std::unique_ptr<ResourceFiles> files);
    const ResourceFiles& files() const { return *_files; }

    // Pictures are only sized when loaded and decoded when first drawn (for runs that mostly
    // draw nothing, like the headless runner's).
    bool decodePicturesOnDemand = false;
    // When false, long clips (those that stream) are opened and measured but never decoded: they
    // play as silence of their length. For the headless runner, which nobody hears.
    bool decodeStreams = true;

    // ---- loading ----
    template <class T>
    LoadResult<T> Load(std::string_view path) {
        if constexpr (std::is_same_v<T, GameObject>)
            return LoadTemplate(path);
        else
            return std::static_pointer_cast<T>(LoadAsset(std::type_index(typeid(T)), path));
    }
    // Done in a later frame than this call (in the store's pre-update step).
    template <class T>
    std::shared_ptr<ResourceRequest<T>> LoadAsync(std::string_view path) {
        auto request = std::make_shared<ResourceRequest<T>>(std::string(path));
        _pending.push_back(
            {_world.time().frameCount, [this, request] { request->Finish(Load<T>(request->path())); }});
        return request;
    }

    // The asset of that path when it is loaded already, else null; nothing is read or loaded.
    template <class T>
    std::shared_ptr<T> FindLoaded(std::string_view path) const {
        return std::static_pointer_cast<T>(FindLoadedAsset(std::type_index(typeid(T)), path));
    }
    std::shared_ptr<void> FindLoadedAsset(std::type_index type, std::string_view path) const;

    GameObject* LoadTemplate(std::string_view path);
    std::shared_ptr<void> LoadAsset(std::type_index type, std::string_view path);
    // As above, but a missing file is an error too, and errors go to `error`, not the log
    // (for files that refer to other resources).
    GameObject* FindOrLoadTemplate(std::string_view path, std::string& error);
    std::shared_ptr<void> FindOrLoadAsset(std::type_index type, std::string_view path, std::string& error);

    // How an asset type is found and made. `file` is relative to the assets folder; the loader
    // reads it with Open() and gives null with `error` set when it cannot make the asset.
    using Loader = std::function<std::shared_ptr<void>(ResourceStore& store, const std::string& file,
                                                       const std::string& name, std::string& error)>;
    void RegisterLoader(std::type_index type, std::string typeName, std::vector<std::string> extensions,
                        Loader loader);
    template <class T>
    void RegisterLoader(std::string typeName, std::vector<std::string> extensions,
                        std::function<std::shared_ptr<T>(ResourceStore&, const std::string&,
                                                         const std::string&, std::string&)>
                            loader) {
        RegisterLoader(std::type_index(typeid(T)), std::move(typeName), std::move(extensions),
                       [loader](ResourceStore& s, const std::string& f, const std::string& n,
                                std::string& e) { return std::shared_ptr<void>(loader(s, f, n, e)); });
    }

    // ---- packed files (paths relative to the assets folder) ----
    std::unique_ptr<ReadStream> Open(const std::string& file) const;
    bool ReadText(const std::string& file, std::string& text, std::string& error) const;

    // ---- scenes ----
    // Scenes/BuildList.json: {"scenes": ["Start", "Tamsine", "Game"]}, index 0 first.
    bool ReadBuildList(std::vector<std::string>& scenes, std::string& error) const;
    // Builds Scenes/<name>.scene.json into the world's active scene; false and one error line
    // (naming the file, the object and the problem) when it cannot, with nothing left behind.
    bool LoadSceneObjects(const std::string& name);

    // Loads asked for in an earlier frame complete here, and, in the frame after a scene load,
    // the old scene's assets that nothing holds are released.
    void OnPreUpdate(World& world) override;
    // Forgets every asset that only the store holds; how many it let go. Templates stay.
    size_t ReleaseUnheldAssets();
    size_t loadedAssetCount() const { return _assets.size(); }
    size_t pendingLoads() const { return _pending.size(); }

private:
    struct LoaderEntry {
        std::type_index type;
        std::string typeName;
        std::vector<std::string> extensions;
        Loader load;
    };
    struct PendingLoad {
        int64_t frame;
        std::function<void()> run;
    };

    const LoaderEntry* FindLoader(std::type_index type) const;
    // The first existing file for the path, or empty.
    std::string FindFile(const LoaderEntry& loader, const std::string& path) const;
    GameObject* BuildTemplate(const std::string& path, const std::string& file, std::string& error);
    void RegisterDefaultLoaders();

    World& _world;
    std::unique_ptr<ResourceFiles> _files;
    std::vector<LoaderEntry> _loaders;
    std::unordered_map<std::string, Handle<GameObject>> _templates;
    std::unordered_map<std::string, std::shared_ptr<void>> _assets;  // by type name + "|" + path
    std::vector<std::string> _templatesInProgress;                   // to refuse a template inside itself
    std::vector<PendingLoad> _pending;
    bool _releaseDue = false;  // a scene was loaded; its predecessor's objects die at the frame's end
};

}  // namespace engine
