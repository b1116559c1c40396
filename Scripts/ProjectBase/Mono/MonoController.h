#pragma once
// The update hub: calls plain objects' callbacks each frame and hosts their routines.
#include <string_view>
#include <vector>

#include "ProjectBase/base/SingletonMono.h"

namespace game {

class MonoController : public SingletonMono<MonoController> {
public:
    static constexpr std::string_view kTypeName = "MonoController";

    // Calls `fun` every frame from the next hub step on; a callback added twice runs twice.
    void AddUpdateListener(Callback<> fun);
    // Removes the most recently added registration equal to `fun`.
    void RemoveUpdateListener(const Callback<>& fun);

    void Start() override;
    void Update() override;

private:
    std::vector<Callback<>> updateEvent;
};

}  // namespace game
