/*
 * Probes given the same HookLog write into one list, which shows the order of hooks across
 * objects; a probe without a log only counts.
 */
#pragma once
// A component that records each hook it receives as "Obj.Hook", for lifecycle tests.
#include <string>
#include <vector>

#include "Engine/core/GameObject.h"

namespace engine::test {

struct HookLog {
    std::vector<std::string> lines;
    // The name is read when the hook runs, so the component must still have its game object, even
    // in OnDestroy.
    void Add(const Component& c, const char* hook) { lines.push_back(c.gameObject()->name + "." + hook); }
};

class Probe : public Component {
public:
    explicit Probe(HookLog* log = nullptr) : _log(log) {}
    void Awake() override { Rec("Awake"); }
    void OnEnable() override { Rec("OnEnable"); }
    void Start() override { Rec("Start"); }
    void Update() override {
        ++updates;
        if (recordUpdates) Rec("Update");
    }
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDisable() override { Rec("OnDisable"); }
    void OnDestroy() override { Rec("OnDestroy"); }

    int updates = 0;
    int fixedUpdates = 0;
    // When false, Update is still counted but adds no lines.
    bool recordUpdates = true;

private:
    void Rec(const char* hook) {
        if (_log) _log->Add(*this, hook);
    }
    HookLog* _log;
};

}  // namespace engine::test
