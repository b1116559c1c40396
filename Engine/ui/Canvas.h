#pragma once
// The root of a UI tree. Its rect transform covers the screen in canvas units (the screen
// size over the scaler's factor); everything below it is laid out, drawn over the world and
// hit by the pointer. Canvases draw in ascending sortingOrder, overlay canvases after camera
// ones; within a canvas, parents before children and children in sibling order.
#include <string_view>
#include <tuple>

#include "Engine/core/Component.h"
#include "Engine/core/Handle.h"
#include "Engine/core/Reflection.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Component {
public:
    static constexpr std::string_view kTypeName = "Canvas";
    const char* TypeName() const override { return "Canvas"; }

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // The camera of a ScreenSpaceCamera canvas. Both modes draw in screen pixels over the
    // world; the camera is kept for game code that converts between the two.
    Handle<Camera> worldCamera;
    float planeDistance = 100;
    int sortingOrder = 0;

    RectTransform* rectTransform() const;
    // Screen pixels per canvas unit, as last applied.
    float scaleFactor() const { return _scaleFactor; }
    // True unless another canvas sits above this one (a nested canvas draws with its root).
    bool isRootCanvas() const;
    // Fits the root rect to the screen: centre of the screen, scaled, screen size in units.
    void ApplyScreen(int width, int height);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Lays out every canvas of the current world now.
    static void ForceUpdateCanvases();

    static constexpr auto Fields() {
        return std::tuple{Field("renderMode", &Canvas::renderMode),
                          Field("planeDistance", &Canvas::planeDistance),
                          Field("sortingOrder", &Canvas::sortingOrder)};
    }

private:
    float _scaleFactor = 1;
};

}  // namespace engine
