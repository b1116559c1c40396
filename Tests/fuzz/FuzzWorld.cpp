#include "Tests/fuzz/FuzzWorld.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>

#include "Engine/core/ComponentRegistry.h"
#include "Engine/boot/EngineBoot.h"
#include "Engine/tween/anim/AnimationEventRegistry.h"
#include "Game/RegisterGame.h"

namespace fuzz {

FuzzWorld& FuzzWorld::Get() {
    static FuzzWorld* instance = new FuzzWorld();  // lives to the end: inputs run until the process ends
    return *instance;
}

FuzzWorld::FuzzWorld() {
    _world = std::make_unique<engine::World>();
    _scope = std::make_unique<engine::WorldScope>(*_world);
    _host = std::make_unique<engine::HeadlessHost>(*_world);
    engine::BootOptions boot;
    boot.assetsFolder = TAMSINE_ASSETS_DIR;
    engine::BootEngine(*_world, boot);
    game::RegisterGameComponents(_world->Get<engine::ComponentRegistry>());
    game::RegisterGameAnimationEvents(_world->Get<engine::AnimationEventRegistry>());
    _world->log().echoToConsole = false;  // a rejected input is the normal case, not news
}

const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        // In memory where there is such a folder: every save syncs, and a disk would set the pace.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "tamsine-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        std::filesystem::path made = pattern;
        static std::filesystem::path toRemove = made;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(toRemove, ignored);
        });
        return made;
    }();
    return folder;
}

}  // namespace fuzz
