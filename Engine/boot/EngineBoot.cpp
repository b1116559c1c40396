/*
 * Assembles a world that is ready to run: services are added in their phases, component types and
 * resource loaders are registered, and the default font and scene loader follow if the options ask
 * for them. The order carries dependencies: the registry must exist before the Register calls that
 * fill it, and the store needs its root and loaders before the default font is loaded through it.
 */
#include "Engine/boot/EngineBoot.h"

#include "Engine/assets/ResourceStore.h"
#include "Engine/assets/SceneFiles.h"
#include "Engine/audio/AudioSystem.h"
#include "Engine/audio/Register.h"
#include "Engine/core/ComponentRegistry.h"
#include "Engine/core/Screen.h"
#include "Engine/input/Input.h"
#include "Engine/physics/Physics2DService.h"
#include "Engine/physics/Register.h"
#include "Engine/render/Register.h"
#include "Engine/render/RenderService.h"
#include "Engine/render/Sprite.h"
#include "Engine/tween/Register.h"
#include "Engine/tween/TweenService.h"
#include "Engine/tween/anim/AnimationClipLoader.h"
#include "Engine/tween/anim/AnimationService.h"
#include "Engine/ui/FallbackFont.h"
#include "Engine/ui/Font.h"
#include "Engine/ui/Register.h"
#include "Engine/ui/UIService.h"

namespace engine {

namespace {

// Each loader reports failure as a null resource with the reason in `error`. The file is opened
// through the store passed to the loader, not the one captured at registration.
void RegisterLoaders(ResourceStore& store) {
    store.RegisterLoader<Font>("Font", {".otf", ".ttf"},
                               [](ResourceStore& s, const std::string& file, const std::string& name,
                                  std::string& error) -> std::shared_ptr<Font> {
                                   auto stream = s.Open(file);
                                   if (!stream) {
                                       error = "cannot open the font file";
                                       return nullptr;
                                   }
                                   auto font = LoadFontFromStream(*stream, name);
                                   if (!font) error = "not a font SDL_ttf can read";
                                   return font;
                               });
    store.RegisterLoader<AnimationClip>(
        "AnimationClip", {".anim.json"},
        [](ResourceStore& s, const std::string& file, const std::string& name,
           std::string& error) -> std::shared_ptr<AnimationClip> {
            auto stream = s.Open(file);
            if (!stream) {
                error = "cannot open the clip file";
                return nullptr;
            }
            // Sprite keys name sprites by resource path.
            SpriteResolver sprites = [&s](std::string_view path) { return s.Load<Sprite>(path); };
            // The resolver calls back into the store, so reading one clip can load sprites from
            // inside this loader.
            AnimationClipLoad loaded = LoadAnimationClip(*stream, name, sprites);
            // The clip reader's own message is passed on, and only when there is no clip.
            if (!loaded.clip) error = loaded.error;
            return loaded.clip;
        });
}

}  // namespace

bool BootEngine(World& world, const BootOptions& options) {
    WorldScope scope(world);
    // The frame's schedule: each service in its phase (FramePhase), in this order within it.
    world.Add<InputState>(FramePhase::Input);
    world.Add<ScreenInfo>(FramePhase::Input);
    auto& registry = world.Add<ComponentRegistry>(FramePhase::Input);
    RegisterRenderComponents(registry);
    RegisterAudioComponents(registry);
    RegisterPhysicsComponents(registry);
    RegisterUiComponents(registry);
    RegisterTweenComponents(registry);

    world.Add<Physics2DService>(FramePhase::Physics);
    // Pending asynchronous loads complete before the UI's events, which come last in OnPreUpdate.
    auto& store = world.Add<ResourceStore>(FramePhase::GameHooks);
    store.SetRoot(options.assetsFolder);
    RegisterLoaders(store);
    world.Add<TweenService>(FramePhase::Tweens);
    world.Add<AnimationService>(FramePhase::Tweens);
    world.Add<AudioSystem>(FramePhase::Audio);
    world.Add<RenderService>(FramePhase::Render);  // sprites draw first
    world.Add<UIService>(FramePhase::Render);      // the UI over them

    // An empty path skips this step, and so does a font that does not load: boot goes on without
    // setting a default. UIService has to be in the world by now, since the font is handed to it.
    if (!options.defaultFont.empty())
        if (auto font = store.Load<Font>(options.defaultFont)) {
            // The shipped font is a subset: titles in other characters take a system font.
            const std::optional<FontFace> fallback = FindFallbackFont();
            // When no system font is found, the font is given an empty path and index 0.
            font->SetFallbackFile(fallback ? fallback->file : std::filesystem::path{},
                                  fallback ? fallback->index : 0);
            world.Get<UIService>().SetDefaultFont(font);
        }

    // Without the scene loader, boot reports success here even if the default font did not load;
    // otherwise the result is whatever InstallSceneLoader returns.
    if (!options.installScenes) return true;
    return InstallSceneLoader(world);
}

}  // namespace engine
