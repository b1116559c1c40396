#pragma once
// The process-wide event bus: string-named events with one argument of a type fixed per name.
#include <memory>
#include <string>
#include <unordered_map>

#include "ProjectBase/Events/EventInfo.h"
#include "ProjectBase/base/SingletonBase.h"

namespace game {

class EventsManager : public SingletonBase<EventsManager> {
public:
    template <class T>
    void AddEventsListener(const std::string& name, Callback<T> action) {
        auto it = eventsDictionary.find(name);
        if (it == eventsDictionary.end()) {
            eventsDictionary.emplace(name, std::make_unique<EventInfo<T>>(std::move(action)));
            return;
        }
        if (auto* info = Typed<T>(name, *it->second)) info->actions.push_back(std::move(action));
    }

    template <class T>
    void EventTrigger(const std::string& name, T info) {
        auto it = eventsDictionary.find(name);
        if (it == eventsDictionary.end()) return;
        auto* entry = Typed<T>(name, *it->second);
        if (!entry || entry->actions.empty()) return;
        // The list present when the raise begins is the one called.
        auto actions = entry->actions;
        for (auto& a : actions)
            a(info);
    }

    template <class T>
    void RemoveListener(const std::string& name, const Callback<T>& action) {
        auto it = eventsDictionary.find(name);
        if (it == eventsDictionary.end()) return;
        auto* entry = Typed<T>(name, *it->second);
        if (!entry) return;
        auto& list = entry->actions;
        for (auto r = list.rbegin(); r != list.rend(); ++r)
            if (*r == action) {
                list.erase(std::next(r).base());
                return;
            }
    }

    void EventClear() { eventsDictionary.clear(); }

private:
    // The entry as EventInfo<T>, or null (with an error line) when the name carries another type.
    template <class T>
    EventInfo<T>* Typed(const std::string& name, IEventInfo& entry) {
        auto* typed = dynamic_cast<EventInfo<T>*>(&entry);
        if (!typed)
            Debug::LogError(
                "EventsManager: event \"" + name +
                "\" is used with an argument type other than the one it was first registered with");
        return typed;
    }

    std::unordered_map<std::string, std::unique_ptr<IEventInfo>> eventsDictionary;
};

}  // namespace game
