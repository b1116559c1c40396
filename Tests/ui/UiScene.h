#pragma once
// A headless world with one canvas and an event system, and builders for the widgets the
// tests poke at. Positions are in canvas units, which equal screen pixels at the reference
// resolution (the default screen).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine/core/GameObject.h"
#include "Engine/core/World.h"
#include "Engine/ui/Button.h"
#include "Engine/ui/Canvas.h"
#include "Engine/ui/CanvasScaler.h"
#include "Engine/ui/EventSystem.h"
#include "Engine/ui/Font.h"
#include "Engine/ui/Image.h"
#include "Engine/ui/RectTransform.h"
#include "Engine/ui/UIService.h"
#include "Tests/testkit/TestWorld.h"

namespace engine::test {

class UiScene {
public:
    explicit UiScene(int width = 1080, int height = 1920);

    World& world() { return tw.world(); }
    UIService& ui() { return tw->Get<UIService>(); }
    EventSystem& events() { return *_events; }
    GameObject* canvas() const { return _canvas; }
    RectTransform* canvasRect() const;

    // A rect-transform object under `parent` (the canvas when null), with a point anchor at the
    // parent's bottom-left and its pivot in the middle: `x, y` is its centre from that corner.
    GameObject* Add(const std::string& name, float x, float y, float w, float h,
                    GameObject* parent = nullptr);
    // A stretched object that fills its parent.
    GameObject* AddFull(const std::string& name, GameObject* parent = nullptr);
    Image* AddImage(const std::string& name, float x, float y, float w, float h, GameObject* parent = nullptr,
                    Color color = Color::White());
    Button* AddButton(const std::string& name, float x, float y, float w, float h,
                      GameObject* parent = nullptr);

    // Pointer input, delivered at the start of the next frame, which this runs.
    void Tap(Vector2 p);
    void PressAt(Vector2 p);
    void ReleaseAt(Vector2 p);
    void MoveTo(Vector2 p);
    void Frame(int n = 1) { tw.Step(n); }

    TestWorld tw;

private:
    GameObject* _canvas = nullptr;
    EventSystem* _events = nullptr;
};

// The game's UI font if it is there, else a CJK system font, else null.
std::shared_ptr<Font> TestFont();

}  // namespace engine::test
