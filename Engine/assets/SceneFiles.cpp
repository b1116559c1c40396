/*
 * Connects a world's scene loading to its resource store: the loader is set before the build list
 * is read, and looks the store up anew on each call.
 */
#include "Engine/assets/SceneFiles.h"

#include "Engine/assets/ResourceStore.h"

namespace engine {

bool InstallSceneLoader(World& world) {
    world.SetSceneLoader(
        [](World& w, const std::string& name) { return w.Get<ResourceStore>().LoadSceneObjects(name); });
    std::vector<std::string> scenes;
    std::string error;
    if (!world.Get<ResourceStore>().ReadBuildList(scenes, error)) {
        world.log().Write(LogLevel::Error, error);
        return false;
    }
    world.SetBuildList(std::move(scenes));
    return true;
}

}  // namespace engine
