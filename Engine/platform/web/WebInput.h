#pragma once
// The page's pointer, touch, keyboard and gamepad events, queued as they arrive between frames
// and handed to the world's input state after its frame has begun, in arrival order, each with
// its event time (page clock seconds). The first finger (or the mouse, or a pen) is the
// pointer; every further finger that lands while one is held taps the UI where it lands, so
// two thumbs on two buttons both count.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/core/Math.h"

namespace engine {
class World;
}

namespace engine::web {

enum class PointerPhase { Down, Move, Up, Cancel };

struct WebPointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int id = 0;          // the browser's pointer id
    bool touch = false;  // a finger (else a mouse or pen)
    int button = 0;      // 0 primary, 1 secondary, 2 middle
    Vector2 position;    // drawing-buffer pixels, y up
    double time = 0;
};

struct WebKeyEvent {
    std::string name;  // the input state's key names: "space", "escape", "a", "left shift", …
    bool down = false;
    double time = 0;
};

class WebInput {
public:
    void Push(const WebPointerEvent& e) { _queue.push_back({Kind::Pointer, e, {}, {}}); }
    void Push(WebKeyEvent e) { _queue.push_back({Kind::Key, {}, std::move(e), {}}); }
    void PushText(std::string utf8) { _queue.push_back({Kind::Text, {}, {}, std::move(utf8)}); }
    // A song file the page has put into its file system (picked or dropped by the player).
    void PushFile(std::string path) { _queue.push_back({Kind::File, {}, {}, std::move(path)}); }

    // Delivers the queue into `world`'s input state (its frame has begun) and empties it.
    void Deliver(World& world);

    // Event time of the last press delivered (page clock seconds); 0 before any.
    double lastPressTime() const { return _lastPressTime; }
    int extraTaps() const { return _extraTaps; }
    size_t pending() const { return _queue.size(); }

private:
    enum class Kind { Pointer, Key, Text, File };
    struct Queued {
        Kind kind;
        WebPointerEvent pointer;
        WebKeyEvent key;
        std::string text;  // the text typed, or the file's path
    };
    void DeliverPointer(World& world, const WebPointerEvent& e);

    std::vector<Queued> _queue;
    int _primary = -1;  // pointer id that drives the input state's pointer, -1 when none is down
    bool _primaryTouch = false;
    std::vector<int> _extraFingers;  // fingers down besides the primary one
    double _lastPressTime = 0;
    int _extraTaps = 0;
};

}  // namespace engine::web
