#pragma once
#include <vector>

#include "ProjectBase/EngineApi.h"
#include "ProjectBase/Events/IEventInfo.h"

namespace game {

// The listeners registered under one event name, all taking a T.
template <class T>
class EventInfo : public IEventInfo {
public:
    explicit EventInfo(Callback<T> action) { actions.push_back(std::move(action)); }
    std::vector<Callback<T>> actions;
};

}  // namespace game
