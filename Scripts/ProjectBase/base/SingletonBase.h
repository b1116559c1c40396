#pragma once
// Base of the plain managers: one object per running game, made on the first Instance() read.
#include <memory>

#include "ProjectBase/EngineApi.h"

namespace game {

template <class T>
class SingletonBase {
public:
    // The one object; its constructor runs inside the first call.
    static T& Instance() {
        std::unique_ptr<T>& slot = Slot();
        if (!slot) {
            // Construct before storing: a constructor that reads other singletons creates them first.
            auto made = std::make_unique<T>();
            std::unique_ptr<T>& again = Slot();
            if (!again) again = std::move(made);
            return *again;
        }
        return *slot;
    }

    void CreateTest() { Debug::Log("SingletonBase创建成功"); }

private:
    // Kept by the running world, so each game (and each test) starts with fresh managers.
    static std::unique_ptr<T>& Slot() {
        if (World* w = World::Current()) return w->SingletonSlot<T>();
        static std::unique_ptr<T> outsideAnyWorld;
        return outsideAnyWorld;
    }
};

}  // namespace game
