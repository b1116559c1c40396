// Scene files built into the running world with the game's component types: a scene builds
// whole or leaves no object behind, and a built one runs a frame and is torn down.
#include <cstdlib>

#include "Engine/assets/ObjectTreeBuilder.h"
#include "Engine/assets/ResourceStore.h"
#include "Engine/persist/JsonText.h"
#include "Tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine;
    World& world = fuzz::FuzzWorld::Get().world();
    Json file;
    std::string error;
    if (!ParseJson(fuzz::AsText(data, size), file, error)) return 0;
    const size_t before = world.ObjectCount();
    ObjectTreeBuilder builder(world.Get<ResourceStore>(), world, world.Get<ComponentRegistry>(),
                              GameObject::kActiveScene);
    if (!builder.BuildScene(file, error)) {
        if (world.ObjectCount() != before) std::abort();
        return 0;
    }
    fuzz::FuzzWorld::Get().host().RunFrames(1);
    for (GameObject* root : builder.roots())
        if (root) Destroy(root);
    fuzz::FuzzWorld::Get().host().RunFrames(1);
    return 0;
}
