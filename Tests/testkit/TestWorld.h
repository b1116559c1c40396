#pragma once
// The test fixture: a world on the headless host, made current for the test's lifetime,
// stepping exact frames and capturing every log line.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <filesystem>

#include "Engine/core/World.h"
#include "Engine/platform/headless/HeadlessHost.h"

namespace engine::test {

// Asks TestWorld for a fully booted engine (every service, component type and loader) over an
// assets folder: the game's own by default.
struct Booted {
    std::filesystem::path assets = TAMSINE_TEST_ASSETS_DIR;
    bool scenes = false;  // read the build list and install the scene loader
};

class TestWorld {
public:
    explicit TestWorld(HeadlessOptions options = {});
    explicit TestWorld(Booted boot, HeadlessOptions options = {});
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    World& world() { return *_world; }
    HeadlessHost& host() { return *_host; }
    World* operator->() { return _world.get(); }

    void Step(int frames = 1) { _host->RunFrames(frames); }
    void StepSeconds(double seconds) { _host->RunSeconds(seconds); }

    // Pointer and keys, delivered at the start of the next frame.
    void Press(Vector2 screenPos, int button = 0);
    void Release(Vector2 screenPos, int button = 0);
    void Key(std::string name, bool down);

    const std::vector<LogRecord>& logs() const { return _logs; }
    std::vector<std::string> Messages() const;
    std::vector<std::string> Errors() const;
    // How many lines contain `part`.
    int CountLog(std::string_view part) const;
    bool HasLog(std::string_view part) const { return CountLog(part) > 0; }
    void ClearLogs() { _logs.clear(); }

private:
    std::unique_ptr<World> _world;
    std::unique_ptr<WorldScope> _scope;
    std::unique_ptr<HeadlessHost> _host;
    std::vector<LogRecord> _logs;
};

}  // namespace engine::test
