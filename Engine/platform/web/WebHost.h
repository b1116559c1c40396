#pragma once
// The browser host: the page's canvas (its drawing buffer sized to the shown size in device
// pixels), the queued page events into the world's input state, the draw list on screen with
// WebGL 2, the page clock, the sound output pulled once a frame, and the persistent folder kept
// in the browser's storage. The frame loop that drives it lives with the page's program.
#include <memory>
#include <string>

#include "Engine/platform/web/WebAudioDevice.h"
#include "Engine/platform/web/WebGlPresenter.h"
#include "Engine/platform/web/WebInput.h"
#include "Engine/render/DrawList.h"

namespace engine {
class World;
}

namespace engine::web {

class WebHost {
public:
    WebHost();
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // The host the page's event handlers reach (the one made last), or null.
    static WebHost* current();

    // Makes the WebGL 2 context on the page's canvas; false (and one clear message on the page)
    // when the browser has none.
    bool Open(bool keepFrames);
    bool isOpen() const { return _gl.created(); }

    // Starts the world's input frame, hands it the queued events and sets its screen size.
    void PumpEvents(World& world);
    void Present(const DrawList& list);
    // The frame just drawn (before the page shows it), top row first.
    bool ReadPixels(PixelImage& out) { return _gl.ReadPixels(out, _width, _height); }
    // Page clock seconds (the time base of event times).
    double Now() const;
    // Makes the sound output for the world's audio system; the context plays from the first tap.
    std::unique_ptr<WebAudioDevice> MakeAudioDevice();
    // Renders and schedules the sound that the next frames need.
    void PumpAudio(World& world);
    // The same from the page's timer, for the world of the last PumpAudio.
    void PumpAudioBetweenFrames();

    // The persistent folder in the page's file system, kept in IndexedDB. Its contents arrive
    // before the game boots (see storageState); writes reach the browser's storage at Flush,
    // all of a flush's files in one transaction.
    static constexpr const char* kPersistentFolder = "/persistent";
    enum class StorageState { Loading, Kept, NotKept };
    // Starts loading the folder from the browser's storage (once, before the game boots).
    static void MountStorage();
    static StorageState storageState();
    // Sends the folder's changes to the browser's storage (cheap when nothing changed).
    static void FlushStorage();

    WebInput& input() { return _input; }
    int pixelWidth() const { return _width; }
    int pixelHeight() const { return _height; }
    WebAudioDevice* audioDevice() { return _audio; }

private:
    void RefreshSize();

    WebGlPresenter _gl;
    WebInput _input;
    WebAudioDevice* _audio = nullptr;  // owned by the world's audio system
    World* _audioWorld = nullptr;
    int _width = 1080, _height = 1920;
};

}  // namespace engine::web
