#pragma once
// The store's loaders for the built-in asset types. Each reads one packed file (relative to the
// assets folder) through the store and gives null with `error` set when it cannot.
#include <memory>
#include <string>

#include "Engine/assets/TextAsset.h"
#include "Engine/audio/AudioClip.h"
#include "Engine/core/Math.h"
#include "Engine/core/Reflection.h"
#include "Engine/render/Sprite.h"
#include "Engine/render/Texture.h"

namespace engine {

class ResourceStore;

// What "Name.png.json" beside a picture may set for its sprite.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    static constexpr std::string_view kTypeName = "SpriteBorder";
    static constexpr auto Fields() {
        return std::tuple{Field("left", &SpriteBorder::left), Field("bottom", &SpriteBorder::bottom),
                          Field("right", &SpriteBorder::right), Field("top", &SpriteBorder::top)};
    }
};
struct SpriteSettings {
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    SpriteBorder border;  // 9-slice borders in pixels
    bool smooth = true;   // linear filtering of the texture
    static constexpr std::string_view kTypeName = "SpriteSettings";
    static constexpr auto Fields() {
        return std::tuple{Field("pivot", &SpriteSettings::pivot),
                          Field("pixelsPerUnit", &SpriteSettings::pixelsPerUnit),
                          Field("border", &SpriteSettings::border), Field("smooth", &SpriteSettings::smooth)};
    }
};

std::shared_ptr<TextAsset> LoadTextAssetFile(ResourceStore& store, const std::string& file,
                                             const std::string& name, std::string& error);
std::shared_ptr<Texture> LoadTextureFile(ResourceStore& store, const std::string& file,
                                         const std::string& name, std::string& error);
std::shared_ptr<Sprite> LoadSpriteFile(ResourceStore& store, const std::string& file, const std::string& name,
                                       std::string& error);
std::shared_ptr<AudioClip> LoadAudioClipFile(ResourceStore& store, const std::string& file,
                                             const std::string& name, std::string& error);

}  // namespace engine
