#pragma once
// Loads packed assets by resource path ("UI/Canvas"). A template load gives the caller a new
// scene object made from it, never the template itself; other assets come back shared.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "Engine/assets/Instantiate.h"
#include "Engine/assets/Resources.h"
#include "ProjectBase/Mono/MonoController.h"
#include "ProjectBase/base/SingletonBase.h"

namespace game {

class ResManager : public SingletonBase<ResManager> {
public:
    // GameObject* for a template (the new copy), std::shared_ptr<T> for other assets.
    template <class T>
    using Result = std::conditional_t<std::is_same_v<T, GameObject>, GameObject*, std::shared_ptr<T>>;

    // Blocks until the asset is loaded. A template is copied under `parent` (the scene's root
    // when null), placed by the template's own local position, rotation and scale.
    template <class T>
    Result<T> Load(const std::string& path, Transform* parent = nullptr) {
        auto asset = Resources::Load<T>(path);
        if constexpr (std::is_same_v<T, GameObject>) {
            return asset ? Copy(asset, parent) : nullptr;
        } else {
            return asset;
        }
    }

    // Returns at once; `callback` gets the result (or nothing) in a later frame. The load runs on
    // the update hub, so the callback comes even when the asker has been destroyed meanwhile.
    template <class T>
    void LoadAsync(const std::string& path, std::function<void(Result<T>)> callback,
                   Transform* parent = nullptr) {
        MonoController* hub = MonoController::Instance();
        if (!hub) return;
        hub->StartCoroutine(LoadRoutine<T>(path, std::move(callback), Handle<Transform>(parent)));
    }

    // Reads a whole text file at a file-system path (used unchanged), as UTF-8; "" on failure.
    std::string LoadFromPackagedData(const std::string& path);

private:
    static GameObject* Copy(GameObject* tpl, Transform* parent) {
        return parent ? Instantiate(tpl, parent, false) : Instantiate(tpl);
    }

    template <class T>
    static Routine LoadRoutine(std::string path, std::function<void(Result<T>)> callback,
                               Handle<Transform> parent) {
        auto request = Resources::LoadAsync<T>(path);
        while (!request->isDone())
            co_await NextFrame{};
        Result<T> result{};
        if constexpr (std::is_same_v<T, GameObject>) {
            if (GameObject* tpl = request->asset()) result = Copy(tpl, parent.Get());
        } else {
            result = request->asset();
        }
        if (callback) callback(result);
    }
};

}  // namespace game
