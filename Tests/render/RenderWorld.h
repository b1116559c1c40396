#pragma once
// A world with a screen, input and the render service, current for the fixture's life.
#include <memory>
#include <string>

#include "Engine/core/Screen.h"
#include "Engine/core/World.h"
#include "Engine/input/Input.h"
#include "Engine/render/Camera.h"
#include "Engine/render/RenderService.h"
#include "Engine/render/SpriteFactory.h"
#include "Engine/render/SpriteRenderer.h"

namespace engine::test {

class RenderWorld {
public:
    explicit RenderWorld(int width = 540, int height = 960) {
        ScreenInfo& s = world.Get<ScreenInfo>();
        s.width = width;
        s.height = height;
        world.Get<InputState>();
        world.Get<RenderService>();
    }

    // An orthographic camera tagged "MainCamera" at (x, y, -10).
    Camera* AddCamera(float orthographicSize = 5, Vector2 at = {0, 0}, Color background = Color::Black()) {
        GameObject* go = world.CreateGameObject("Main Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition({at.x, at.y, -10});
        Camera* c = go->AddComponent<Camera>();
        c->orthographicSize = orthographicSize;
        c->backgroundColor = background;
        return c;
    }

    SpriteRenderer* AddSprite(const std::string& name, std::shared_ptr<Sprite> sprite, Vector3 position = {},
                              Transform* parent = nullptr) {
        GameObject* go = world.CreateGameObject(name, parent);
        go->transform()->SetPosition(position);
        SpriteRenderer* r = go->AddComponent<SpriteRenderer>();
        r->sprite = std::move(sprite);
        return r;
    }

    // Runs one frame and returns what it drew.
    const DrawList& Frame() {
        world.Tick(1.0 / 60);
        return world.Get<RenderService>().drawList();
    }

    World world;
    WorldScope scope{world};
};

}  // namespace engine::test
