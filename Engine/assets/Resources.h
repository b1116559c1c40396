#pragma once
// Game-facing loads from the current world's resource store:
//
//     GameObject* panel = Instantiate(Resources::Load<GameObject>("UI/GameC"), canvas);
//     std::shared_ptr<AudioClip> hit = Resources::Load<AudioClip>("sounds/Hit");
//     auto request = Resources::LoadAsync<AudioClip>("sounds/Bgm");  // co_await WaitFor(request);
//
// A template load gives the shared template itself; Instantiate makes the copy.
#include <memory>
#include <string_view>

#include "Engine/assets/ResourceStore.h"
#include "Engine/assets/TextAsset.h"
#include "Engine/core/World.h"

namespace engine::Resources {

template <class T>
LoadResult<T> Load(std::string_view path) {
    World* w = World::Current();
    if (!w) return LoadResult<T>{};
    return w->Get<ResourceStore>().Load<T>(path);
}

// Completes in a later frame; without a world it completes at once with nothing.
template <class T>
std::shared_ptr<ResourceRequest<T>> LoadAsync(std::string_view path) {
    World* w = World::Current();
    if (w) return w->Get<ResourceStore>().LoadAsync<T>(path);
    auto request = std::make_shared<ResourceRequest<T>>(std::string(path));
    request->Finish(LoadResult<T>{});
    return request;
}

}  // namespace engine::Resources
