/*
 * Sets up a canvas and an event system in a world that is stepped by hand, then lets tests hang
 * widgets under that canvas and drive them with pointer input. AddImage and AddButton both build
 * on Add, and the canvas stands in when no parent is given. The input helpers queue an event on
 * the world's host and then run a frame, so the result can be checked as soon as they return.
 */
#include "Tests/ui/UiScene.h"

namespace engine::test {

UiScene::UiScene(int width, int height) : tw(HeadlessOptions{1.0 / 60.0, width, height}) {
    _canvas = world().CreateGameObject<RectTransform>("Canvas");
    _canvas->AddComponent<Canvas>();
    _canvas->AddComponent<CanvasScaler>();
    GameObject* es = world().CreateGameObject("EventSystem");
    es->tag = "MainEventSystem";
    _events = es->AddComponent<EventSystem>();
}

RectTransform* UiScene::canvasRect() const {
    return static_cast<RectTransform*>(_canvas->transform());
}

GameObject* UiScene::Add(const std::string& name, float x, float y, float w, float h, GameObject* parent) {
    GameObject* go = world().CreateGameObject<RectTransform>(name, (parent ? parent : _canvas)->transform());
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetSizeDelta({w, h});
    rt->SetAnchoredPosition({x, y});
    return go;
}

GameObject* UiScene::AddFull(const std::string& name, GameObject* parent) {
    GameObject* go = world().CreateGameObject<RectTransform>(name, (parent ? parent : _canvas)->transform());
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    // The anchors span the parent here, so a zero delta means the parent's own size; in Add they
    // meet in one point and the delta is the whole size.
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
    return go;
}

Image* UiScene::AddImage(const std::string& name, float x, float y, float w, float h, GameObject* parent,
                         Color color) {
    Image* img = Add(name, x, y, w, h, parent)->AddComponent<Image>();
    img->SetColor(color);
    return img;
}

Button* UiScene::AddButton(const std::string& name, float x, float y, float w, float h, GameObject* parent) {
    GameObject* go = Add(name, x, y, w, h, parent);
    go->AddComponent<Image>();
    return go->AddComponent<Button>();
}

void UiScene::Tap(Vector2 p) {
    // Both events are queued before the single step, so the whole click falls into one frame.
    tw.Press(p);
    tw.Release(p);
    tw.Step();
}
void UiScene::PressAt(Vector2 p) {
    tw.Press(p);
    tw.Step();
}
void UiScene::ReleaseAt(Vector2 p) {
    tw.Release(p);
    tw.Step();
}
void UiScene::MoveTo(Vector2 p) {
    tw.host().SchedulePointerMove(tw.host().now(), p);
    tw.Step();
}

std::shared_ptr<Font> TestFont() {
    // A static local: the search runs once, and a null result is kept as well.
    static std::shared_ptr<Font> font = [] {
        const std::filesystem::path candidates[] = {
            std::filesystem::path(TAMSINE_ASSETS_DIR) / "Resources/Fonts/UI.otf",
            "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"};
        // A file that exists but fails to load falls through to the next candidate.
        for (auto& p : candidates)
            if (std::filesystem::exists(p))
                if (auto f = LoadFontFromFile(p)) return f;
        return std::shared_ptr<Font>();
    }();
    return font;
}

}  // namespace engine::test
