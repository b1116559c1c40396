#pragma once
// What the harnesses share: a quiet world on the headless host, booted with the game's own
// assets and component types, made once per process and reused for every input.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "Engine/core/World.h"
#include "Engine/platform/headless/HeadlessHost.h"

namespace fuzz {

class FuzzWorld {
public:
    // The world, booted on first use; `withGame` also registers the game's components.
    static FuzzWorld& Get();

    engine::World& world() { return *_world; }
    engine::HeadlessHost& host() { return *_host; }

private:
    FuzzWorld();
    std::unique_ptr<engine::World> _world;
    std::unique_ptr<engine::WorldScope> _scope;
    std::unique_ptr<engine::HeadlessHost> _host;
};

// A private folder for files a harness must write, removed at exit.
const std::filesystem::path& ScratchFolder();

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
