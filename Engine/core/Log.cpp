/*
 * Sends a message from the Debug functions to one of three places: the list held for the calling
 * thread, if set; otherwise the current world's log; otherwise stderr. A log in turn echoes the
 * record to stderr if asked and hands it to its sinks in the order they were added.
 */
#include "Engine/core/Log.h"

#include <algorithm>
#include <cstdio>

#include "Engine/core/World.h"

namespace engine {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "I";
        case LogLevel::Warning:
            return "W";
        case LogLevel::Error:
            return "E";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    LogRecord rec{level, std::string(message)};
    if (echoToConsole) {
        std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), rec.message.c_str());
        if (flushEachWarning && level != LogLevel::Info) std::fflush(stderr);
    }
    // A sink may add or remove sinks; walk a copy.
    auto sinks = _sinks;
    // A sink removed by an earlier one during this loop still gets this record; one added now
    // starts with the next.
    for (auto& e : sinks)
        e.sink(rec);
}

int Log::AddSink(Sink sink) {
    int id = _nextId++;
    _sinks.push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    std::erase_if(_sinks, [id](const Entry& e) { return e.id == id; });
}

namespace {
thread_local std::vector<LogRecord>* t_held = nullptr;

void WriteCurrent(LogLevel level, std::string_view message) {
    if (t_held) {
        t_held->push_back({level, std::string(message)});
        return;
    }
    if (World* w = World::Current()) {
        w->log().Write(level, message);
    } else {
        // A string_view need not end in a null character, so its length is passed as the
        // precision.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
}
}  // namespace

namespace Debug {
void Log(std::string_view message) {
    WriteCurrent(LogLevel::Info, message);
}
void LogWarning(std::string_view message) {
    WriteCurrent(LogLevel::Warning, message);
}
void LogError(std::string_view message) {
    WriteCurrent(LogLevel::Error, message);
}
// The list stays the caller's and must outlive the holding; passing null ends it.
void HoldOnThisThread(std::vector<LogRecord>* held) {
    t_held = held;
}
}  // namespace Debug

}  // namespace engine
