/*
 * Turns one packed file into one asset: a text, a texture, a sprite or an audio clip. Text,
 * pictures and sounds are read from the store by file name, while a sprite goes back through the
 * store's asset lookup for its texture, so that both kinds share one picture. A file that cannot
 * be opened or read gives null with the reason in `error`.
 */
#include "Engine/assets/AssetLoaders.h"

#include "Engine/assets/ResourceStore.h"
#include "Engine/persist/JsonValue.h"
#include "Engine/render/SpriteFactory.h"
#include "Engine/render/TextureLoader.h"

namespace engine {

std::shared_ptr<TextAsset> LoadTextAssetFile(ResourceStore& store, const std::string& file,
                                             const std::string& name, std::string& error) {
    auto asset = std::make_shared<TextAsset>();
    asset->name = name;
    if (!store.ReadText(file, asset->text, error)) return nullptr;
    return asset;
}

std::shared_ptr<Texture> LoadTextureFile(ResourceStore& store, const std::string& file, const std::string&,
                                         std::string& error) {
    auto stream = store.Open(file);
    if (!stream) {
        error = "the file cannot be opened";
        return nullptr;
    }
    auto texture =
        store.decodePicturesOnDemand ? LoadTextureOnDemand(*stream) : LoadTextureFromStream(*stream);
    if (!texture) error = "the picture cannot be decoded";
    return texture;
}

// The optional sidecar is read first, so bad settings fail before the picture is loaded. Without
// one the defaults of SpriteSettings stand: centre pivot, 100 pixels per unit, no border, smooth.
std::shared_ptr<Sprite> LoadSpriteFile(ResourceStore& store, const std::string& file, const std::string& name,
                                       std::string& error) {
    SpriteSettings settings;
    const std::string sidecar = file + ".json";
    if (store.files().Exists(sidecar)) {
        std::string text;
        Json doc;
        // The steps short-circuit, so `error` holds the message of the first one that failed when
        // it is wrapped below with the sidecar's name.
        if (!store.ReadText(sidecar, text, error) || !ParseJson(text, doc, error, true) ||
            !ReadJsonFields(TypeOf<SpriteSettings>(), &settings, doc, JsonReadOptions{true, nullptr},
                            error)) {
            error = "settings " + store.files().Describe(sidecar) + ": " + error;
            return nullptr;
        }
        // The negated comparison refuses NaN as well as zero and negative values.
        if (!(settings.pixelsPerUnit > 0)) {
            error = "settings " + store.files().Describe(sidecar) + ": pixelsPerUnit must be above 0";
            return nullptr;
        }
    }
    // The picture is the texture of the same resource path, shared with Load<Texture>.
    const std::string path = file.substr(std::string("Resources/").size(), file.size() - 10 - 4);
    // The path has lost the 10 characters of "Resources/" and a 4-character extension:
    // "Resources/UI/Knob.png" has 21 characters, so 7 are kept, "UI/Knob".
    auto shared = store.FindOrLoadAsset(std::type_index(typeid(Texture)), path, error);
    if (!shared) return nullptr;
    auto texture = std::static_pointer_cast<Texture>(shared);
    // The flag sits on the shared texture, so it holds for every user of that texture, not for
    // this sprite alone.
    texture->smooth = settings.smooth;
    auto sprite = CreateSprite(texture, settings.pixelsPerUnit, settings.pivot, name);
    sprite->borderLeft = settings.border.left;
    sprite->borderBottom = settings.border.bottom;
    sprite->borderRight = settings.border.right;
    sprite->borderTop = settings.border.top;
    return sprite;
}

std::shared_ptr<AudioClip> LoadAudioClipFile(ResourceStore& store, const std::string& file,
                                             const std::string& name, std::string& error) {
    auto stream = store.Open(file);
    if (!stream) {
        error = "the file cannot be opened";
        return nullptr;
    }
    // An undecodable file gives an empty clip and the decoder's own error line. Short clips
    // decode when first played: a scene full of sounds costs nothing until they are heard.
    AudioClipLoadOptions options;
    options.decodeWhenFirstPlayed = true;
    options.decodeStreams = store.decodeStreams;
    return LoadAudioClip(std::move(stream), name, options);
}

}  // namespace engine
