// Object templates as the resource store reads them, built with the game's own component types:
// a template builds whole (and copies, and is destroyed) or leaves no object behind.
#include <cstdlib>

#include "Engine/assets/Instantiate.h"
#include "Engine/assets/ObjectTreeBuilder.h"
#include "Engine/assets/ResourceStore.h"
#include "Engine/core/ObjectId.h"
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
                              GameObject::kTemplateScene);
    GameObject* root = builder.BuildTemplate(file, "Fuzz", error);
    if (!root) {
        if (world.ObjectCount() != before) std::abort();
        return 0;
    }
    GameObject* copy = Instantiate(root);
    if (copy) DestroyImmediate(copy);
    DestroyImmediate(root);
    fuzz::FuzzWorld::Get().host().RunFrames(1);
    return 0;
}
