#pragma once
// Where a run of the game takes place: a window with sound, the headless virtual clock, or a
// browser page. The run loop (App/RunGame.h) is the same for all of them and handles, once,
// what a run does besides the game: the data folder, the log, boot, scripted clicks and key
// presses, screenshots, the end of the run and the summary line. A host only supplies the
// platform: its clock, its events, showing a frame, and the frame pacing.
//
// The order in which the loop calls a host:
//   DefaultDataFolder()            before anything reads saved data (unless --data names one)
//   Open(world, error)             once, after the log is routed and before the game boots
//   StartClock()                   once, after boot: Now() counts from here
//   then for every frame:
//     Now()                        the run's seconds at the start of the frame, for the schedule
//     PumpEvents(world)            starts the world's input frame and feeds it the host's events;
//                                  scripted clicks and keys are added right after it
//     AdvanceFrame(world)          ticks the world once, by the host's own frame step
//     Present(world)               shows the frame's draw list
//     SaveScreenshot(...)          when a screenshot is due after this frame
//     WaitForNextFrame(world)      paces the loop
//
// A third host, such as a browser page whose platform calls back once per frame instead of
// letting a loop block, does not call RunGame: it makes a GameRun, calls Boot() once, Frame()
// from each animation callback until it returns false, and Finish() for the summary. Its
// WaitForNextFrame does nothing, since the browser paces the callbacks.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class World;
}

namespace app {

class Host {
public:
    virtual ~Host() = default;

    // The per-user folder for saved data (preferences, JSON files, the analysis cache), the same
    // for every desktop host; empty to keep the engine's default.
    virtual std::filesystem::path DefaultDataFolder() const = 0;
    // Called before Open with the assets folder and the scene the run starts in (the build
    // list's first when none is named): work the first frame needs may begin while Open runs.
    virtual void Prepare(const std::filesystem::path& /*assets*/,
                         const std::optional<std::string>& /*firstScene*/) {}
    // Called once the first scene is loaded, before the first frame.
    virtual void FirstSceneLoaded(engine::World&) {}
    // Readies the platform for `world`: window, screen size, sound device. False with a message
    // for the player when it cannot.
    virtual bool Open(engine::World& world, std::string& error) = 0;
    // Starts the run's clock.
    virtual void StartClock() {}
    // Seconds since StartClock on the host's clock (virtual, or real).
    virtual double Now() const = 0;
    // Starts the world's input frame with this frame's events. False once the player has closed
    // the game (the window's close button).
    virtual bool PumpEvents(engine::World& world) = 0;
    // Ticks the world by one frame.
    virtual void AdvanceFrame(engine::World& world) = 0;
    // Shows the frame just built.
    virtual void Present(engine::World& world) = 0;
    // Writes the frame just built or shown as a PNG; false when it cannot.
    virtual bool SaveScreenshot(engine::World& world, const std::filesystem::path& path) = 0;
    // Waits until the next frame is due.
    virtual void WaitForNextFrame(engine::World&) {}

    // Whether a player sees the frames. Nobody sees a headless run: its frames build draw lists
    // only when a screenshot is due, and it ends a while after the play-through is decided
    // instead of waiting to be closed.
    virtual bool showsFrames() const { return true; }
    // The exact length of every frame on a virtual clock; nothing when frames take real time.
    virtual std::optional<double> fixedFrameStep() const { return std::nullopt; }
};

}  // namespace app
