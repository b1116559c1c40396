#pragma once
// Runs the routines of one world: resumes each when its wait is over, at most once per frame,
// and destroys frames only while they are suspended.
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/core/ObjectId.h"
#include "Engine/routine/Routine.h"

namespace engine {

class Component;
class World;

class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world) : _world(world) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts `routine` for `owner` and runs its first step now.
    Coroutine Start(Component* owner, Routine routine);
    void Stop(Coroutine c);
    void StopAll(const Component* owner);
    bool IsRunning(uint64_t id) const;
    size_t Count() const;

    // Resumes routines whose frame, time or predicate wait is over.
    void StepFrame();
    // Resumes routines waiting for a physics step.
    void StepFixed();

private:
    struct Entry {
        uint64_t id = 0;
        ObjectId owner;
        const Component* ownerPtr = nullptr;
        Routine::Handle handle;
        bool running = false;
        bool stopped = false;
        int64_t lastStepFrame = -1;
    };
    void Resume(Entry& e);
    void Finish(Entry& e);
    bool Ready(const Entry& e, bool fixedStep) const;
    void Compact();

    World& _world;
    std::vector<std::unique_ptr<Entry>> _entries;  // stable addresses: a step may start routines
    uint64_t _nextId = 1;
    int _depth = 0;
    bool _anyFinished = false;
};

}  // namespace engine
