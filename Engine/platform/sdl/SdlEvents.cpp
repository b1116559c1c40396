/*
 * Feeds the input state from SDL events, one per call, and returns only what the caller must act
 * on: quitting or a new size. Positions pass through PointerSpace, which scales them to pixels and
 * flips y, and most presses take their time from EventClock. The open controllers and the held
 * triggers persist between calls, so one instance should see the whole stream of events.
 */
#include "Engine/platform/sdl/SdlEvents.h"

#include <string_view>

namespace engine {

namespace {

// SDL's left, right and middle buttons are the engine's 0, 1 and 2.
int ButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            // Other buttons have no engine index; Translate uses their events for the position
            // alone.
            return -1;
    }
}

}  // namespace

const char* GamepadButtonName(int button) {
    // The d-pad moves through menus as the arrow keys do; the others have names of their own.
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "gamepad a";
        case SDL_CONTROLLER_BUTTON_B:
            return "gamepad b";
        case SDL_CONTROLLER_BUTTON_X:
            return "gamepad x";
        case SDL_CONTROLLER_BUTTON_Y:
            return "gamepad y";
        case SDL_CONTROLLER_BUTTON_START:
            return "gamepad start";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "gamepad back";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "right";
        default:
            return nullptr;
    }
}

void SdlEvents::TranslateTrigger(const SDL_ControllerAxisEvent& e, InputState& input) {
    const bool right = e.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    if (!right && e.axis != SDL_CONTROLLER_AXIS_TRIGGERLEFT) return;
    // By reference, so the same steps serve either trigger and the new state is stored for the
    // next event. A pull to 15000 reports nothing, 16001 presses, easing back to 12000 still
    // holds, and 10000 releases.
    bool& held = right ? _rightTrigger : _leftTrigger;
    // A trigger is a key: down past half its travel, up again below a third (no chatter).
    const bool now = held ? e.value > 10000 : e.value > 16000;
    if (now == held) return;
    held = now;
    input.OnKey(right ? "gamepad right trigger" : "gamepad left trigger", now);
}

// Takes a device index, which SDL's added event carries, while Remove takes an instance id.
// Indices shift as pads come and go, so the list is keyed by the instance id, which stays with the
// pad while it is connected.
void Gamepads::Add(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    for (auto& [open, c] : _open)
        if (open == id) {
            // SDL counts opens of the same pad, so this close gives back only the extra one and
            // the stored handle stays valid.
            SDL_GameControllerClose(pad);  // already open: SDL reports pads present at start twice
            return;
        }
    _open.emplace_back(id, pad);
}

void Gamepads::Remove(int instanceId) {
    for (auto it = _open.begin(); it != _open.end(); ++it)
        if (it->first == instanceId) {
            SDL_GameControllerClose(it->second);
            _open.erase(it);
            // Returns at once because erase has invalidated the iterator; an id that is not in the
            // list changes nothing.
            return;
        }
}

Gamepads::~Gamepads() {
    for (auto& [id, pad] : _open)
        SDL_GameControllerClose(pad);
}

Vector2 PointerSpace::FromWindow(float x, float y) const {
    // An unknown window size falls back to a scale of 1 and avoids dividing by zero.
    const float sx = windowWidth > 0 ? static_cast<float>(pixelWidth) / windowWidth : 1.0f;
    const float sy = windowHeight > 0 ? static_cast<float>(pixelHeight) / windowHeight : 1.0f;
    // The middle of the pointed-at point, so that a point maps into the pixels it covers.
    return {(x + 0.5f) * sx, pixelHeight - (y + 0.5f) * sy};
}

Vector2 PointerSpace::FromTouch(float x, float y) const {
    // Touch positions are fractions of the window, so no point-to-pixel scale is needed: y = 0.25
    // on 1200 pixels gives 900 from the bottom.
    return {x * pixelWidth, (1 - y) * pixelHeight};
}

double EventClock::At(uint32_t timestampMs) const {
    // The tick counter's low 32 bits, as the stamp is; the difference wraps correctly.
    const auto age = static_cast<uint32_t>(static_cast<uint32_t>(ticksNowMs) - timestampMs);
    // With a tick count of 5 and a stamp of 4294967290 the age is 11 ms, across the wrap. A stamp
    // slightly later than the poll wraps to a huge age instead, so this test also keeps events out
    // of the future.
    if (age > 1000u) return now;
    return now - static_cast<double>(age) / 1000.0;
}

SdlEvents::Result SdlEvents::Translate(const SDL_Event& e, InputState& input, const PointerSpace& space,
                                       const EventClock& clock) {
    switch (e.type) {
        case SDL_QUIT:
            return Result::Quit;
        case SDL_WINDOWEVENT:
            // A close request for a window ends the run just as SDL_QUIT does.
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) return Result::Quit;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) return Result::Resized;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.OnFocusChanged(false);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input.OnFocusChanged(true);
            return Result::None;
        case SDL_DROPFILE:
            if (e.drop.file) {
                input.OnFileDropped(e.drop.file);
                // SDL hands the path's memory to whoever receives the event, so it is freed here
                // and a drop event must not be translated twice.
                SDL_free(e.drop.file);
            }
            return Result::None;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Buttons without a name are dropped, so they never reach the input state.
            if (const char* name = GamepadButtonName(e.cbutton.button))
                input.OnKey(name, e.type == SDL_CONTROLLERBUTTONDOWN, clock.At(e.cbutton.timestamp));
            return Result::None;
        case SDL_CONTROLLERAXISMOTION:
            TranslateTrigger(e.caxis, input);
            return Result::None;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added pad this field is a device index; for a removed one it is the instance
            // id.
            _gamepads.Add(e.cdevice.which);
            return Result::None;
        case SDL_CONTROLLERDEVICEREMOVED:
            _gamepads.Remove(e.cdevice.which);
            return Result::None;
        case SDL_MOUSEMOTION:
            // SDL can also report touches as mouse events. The finger cases handle those touches,
            // so letting the copies through would count them twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return Result::None;
            input.OnPointerMove(
                space.FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return Result::None;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return Result::None;
            int b = ButtonIndex(e.button.button);
            Vector2 p = space.FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            // A button the engine has no index for still tells where the pointer is.
            if (b < 0)
                input.OnPointerMove(p);
            else
                input.OnPointerButton(b, e.type == SDL_MOUSEBUTTONDOWN, p, clock.At(e.button.timestamp));
            return Result::None;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
            input.OnFinger(static_cast<int64_t>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN,
                           space.FromTouch(e.tfinger.x, e.tfinger.y), clock.At(e.tfinger.timestamp));
            return Result::None;
        case SDL_FINGERMOTION:
            input.OnFingerMove(static_cast<int64_t>(e.tfinger.fingerId),
                               space.FromTouch(e.tfinger.x, e.tfinger.y));
            return Result::None;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Holding a key makes SDL send further key-down events; dropping them leaves one press
            // and one release.
            if (e.key.repeat) return Result::None;
            // The name sits in storage owned by SDL that a later call may overwrite, so the view
            // is used at once and not kept. Keys without a name give an empty string and are
            // skipped.
            std::string_view name = SDL_GetKeyName(e.key.keysym.sym);
            // The input state lower-cases the name.
            if (!name.empty()) input.OnKey(name, e.type == SDL_KEYDOWN, clock.At(e.key.timestamp));
            return Result::None;
        }
        case SDL_TEXTINPUT:
            input.OnTextInput(e.text.text);
            return Result::None;
        default:
            return Result::None;
    }
}

}  // namespace engine
