#pragma once
// The engine log: info, warning and error lines in UTF-8, sent to every sink.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogRecord {
    LogLevel level = LogLevel::Info;
    std::string message;
};

const char* LogLevelName(LogLevel level);

class Log {
public:
    using Sink = std::function<void(const LogRecord&)>;

    void Write(LogLevel level, std::string_view message);
    // Adds a sink; the returned id removes it again.
    int AddSink(Sink sink);
    void RemoveSink(int id);
    // When on, every line is also printed to standard error as "[I] text".
    bool echoToConsole = false;
    // With stderr buffered in blocks: warnings and errors are flushed as they are written.
    bool flushEachWarning = false;

private:
    struct Entry {
        int id;
        Sink sink;
    };
    std::vector<Entry> _sinks;
    int _nextId = 1;
};

// Game-facing log calls; they write to the current world's log, or to stderr when there is none.
namespace Debug {
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
// While set, lines logged on the calling thread are kept in `held` instead (a worker thread's lines,
// which the main thread writes out later: logs are the main thread's). Null ends the holding.
void HoldOnThisThread(std::vector<LogRecord>* held);
}  // namespace Debug

}  // namespace engine
