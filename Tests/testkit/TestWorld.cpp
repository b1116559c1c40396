/*
 * Sets up a world with a headless host for one test, records its log and passes input on to the
 * host. Presses, releases and keys are scheduled at the host's current time, so they take effect
 * only once the test steps on.
 */
#include "Tests/testkit/TestWorld.h"

#include "Engine/boot/EngineBoot.h"
#include "Engine/input/Input.h"

namespace engine::test {

TestWorld::TestWorld(HeadlessOptions options) : _world(std::make_unique<World>()) {
    _scope = std::make_unique<WorldScope>(*_world);
    // Added before the host and the boot, so their lines are recorded too. The sink keeps `this`,
    // so the fixture must stay where it is.
    _world->log().AddSink([this](const LogRecord& r) { _logs.push_back(r); });
    _host = std::make_unique<HeadlessHost>(*_world, options);
}

TestWorld::TestWorld(Booted boot, HeadlessOptions options) : TestWorld(options) {
    BootOptions b;
    b.assetsFolder = boot.assets;
    b.installScenes = boot.scenes;
    BootEngine(*_world, b);
}

TestWorld::~TestWorld() {
    // The world goes while its scope and _logs still exist; the default member order would destroy
    // both before it.
    _host.reset();
    _world.reset();
    _scope.reset();
}

void TestWorld::Press(Vector2 pos, int button) {
    _host->SchedulePointer(_host->now(), button, true, pos);
}
void TestWorld::Release(Vector2 pos, int button) {
    _host->SchedulePointer(_host->now(), button, false, pos);
}
void TestWorld::Key(std::string name, bool down) {
    _host->ScheduleKey(_host->now(), std::move(name), down);
}

std::vector<std::string> TestWorld::Messages() const {
    std::vector<std::string> out;
    for (auto& r : _logs)
        out.push_back(r.message);
    return out;
}

std::vector<std::string> TestWorld::Errors() const {
    std::vector<std::string> out;
    for (auto& r : _logs)
        if (r.level == LogLevel::Error) out.push_back(r.message);
    return out;
}

int TestWorld::CountLog(std::string_view part) const {
    int n = 0;
    for (auto& r : _logs)
        n += r.message.find(part) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace engine::test
