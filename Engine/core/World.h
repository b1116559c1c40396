#pragma once
// One running game: its objects and scenes, clocks, log, random source, routines, engine
// services and the game's singletons. The host makes one world and ticks it once a frame.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Engine/core/GameObject.h"
#include "Engine/core/Log.h"
#include "Engine/core/Random.h"
#include "Engine/core/Service.h"
#include "Engine/core/Time.h"
#include "Engine/routine/RoutineScheduler.h"

namespace engine {

struct Scene {
    std::string name;
    int buildIndex = -1;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that game-facing calls (Time::, Debug::, GameObject::Find, …) talk to.
    static World* Current();
    static void SetCurrent(World* world);

    // ---- objects ----
    template <class TTransform = Transform>
    GameObject* CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr) {
        return CreateObject(std::move(name), parent, std::make_unique<TTransform>(),
                            GameObject::kActiveScene);
    }
    // An object of a template: never updated, never found; its components' hooks never run.
    template <class TTransform = Transform>
    GameObject* CreateTemplateObject(std::string name, Transform* parent = nullptr) {
        return CreateObject(std::move(name), parent, std::make_unique<TTransform>(),
                            GameObject::kTemplateScene);
    }
    GameObject* CreateObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform,
                             int scene);

    // Destroys at the end of the frame (or after `delay` seconds of scaled time).
    void Destroy(Object* object, float delay = 0);
    // Destroys now: disabled hooks, then destroyed hooks, then every handle tests false.
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(GameObject* go);

    // Every live, non-template object in creation order.
    template <class F>
    void ForEachObject(bool includeInactive, F&& fn) const {
        for (size_t i = 0; i < _objects.size(); ++i) {
            GameObject* g = _objects[i].get();
            if (!g || !g->IsAlive() || g->isTemplate()) continue;
            if (!includeInactive && !g->activeInHierarchy()) continue;
            fn(g);
        }
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObject(includeInactive, [&](GameObject* g) {
            if (found) return;
            for (auto& c : g->components())
                if (auto* t = detail::ComponentAs<T>(c.get());
                    t && t->IsAlive() && (includeInactive || t->enabled())) {
                    found = t;
                    return;
                }
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObject(includeInactive, [&](GameObject* g) {
            for (auto& c : g->components())
                if (auto* t = detail::ComponentAs<T>(c.get());
                    t && t->IsAlive() && (includeInactive || t->enabled()))
                    out.push_back(t);
        });
        return out;
    }
    GameObject* Find(std::string_view name) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    size_t ObjectCount() const;

    // ---- frame ----
    // Runs one frame of `unscaledDelta` seconds.
    void Tick(double unscaledDelta);
    TimeState& time() { return _time; }
    const TimeState& time() const { return _time; }
    Log& log() { return _log; }
    RandomSource& random() { return _random; }
    RoutineScheduler& routines() { return _routines; }

    // ---- scenes ----
    using SceneLoader = std::function<bool(World&, const std::string& name)>;
    void SetSceneLoader(SceneLoader loader) { _sceneLoader = std::move(loader); }
    void SetBuildList(std::vector<std::string> scenes) { _buildList = std::move(scenes); }
    const std::vector<std::string>& buildList() const { return _buildList; }
    // Loads at the end of the frame, replacing the loaded scene; false for an unknown name.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    // Loads at once (used by hosts for the first scene).
    bool LoadSceneNow(std::string_view name);
    Scene activeScene() const { return _activeScene; }
    bool sceneLoadPending() const { return _pendingScene.has_value(); }

    // ---- services and singletons ----
    // Adds a service to its phase of the frame (after the phase's services added before it), or
    // moves it there when it already runs. Boot adds every engine service this way.
    template <class S>
    S& Add(FramePhase phase) {
        static_assert(std::is_base_of_v<Service, S>);
        if (S* s = Find<S>()) {
            PlaceService(typeid(S), static_cast<int>(phase));
            return *s;
        }
        return static_cast<S&>(InsertService(typeid(S), Make<S>(), static_cast<int>(phase)));
    }
    // The service, made on first touch when nothing added it: it then runs after every phase,
    // in the order of first touch. Made in the middle of a frame it is also recorded in
    // lateServices(): a service the frame needs belongs in the boot's schedule.
    template <class S>
    S& Get() {
        if (S* s = Find<S>()) return *s;
        return static_cast<S&>(InsertService(typeid(S), Make<S>(), kUnscheduled));
    }
    template <class S>
    S* Find() const {
        // Services are looked up every frame; comparing type_info addresses first spares the
        // name comparison that type_index equality falls back on for every other entry.
        for (auto& e : _services)
            if (e.info == &typeid(S)) return static_cast<S*>(e.service.get());
        for (auto& e : _services)
            if (e.type == std::type_index(typeid(S))) return static_cast<S*>(e.service.get());
        return nullptr;
    }
    // Storage for a plain singleton of this world; empty until first set.
    template <class T>
    std::unique_ptr<T>& SingletonSlot() {
        for (auto& s : _singletons)
            if (s.info == &typeid(T)) return *static_cast<std::unique_ptr<T>*>(s.slot.get());
        auto key = std::type_index(typeid(T));
        for (auto& s : _singletons)
            if (s.type == key) return *static_cast<std::unique_ptr<T>*>(s.slot.get());
        auto holder = std::make_shared<std::unique_ptr<T>>();
        auto& ref = *holder;
        _singletons.push_back({&typeid(T), key, std::shared_ptr<void>(holder, holder.get())});
        return ref;
    }

    // The services in the order a frame calls them.
    std::vector<const std::type_info*> ServiceOrder() const;
    // The phase a service runs in; empty for a service made on first touch or not present.
    template <class S>
    std::optional<FramePhase> PhaseOf() const {
        for (auto& e : _services)
            if (e.type == std::type_index(typeid(S)))
                return e.rank == kUnscheduled ? std::nullopt : std::optional(static_cast<FramePhase>(e.rank));
        return std::nullopt;
    }
    // Type names of the services first touched during a frame, in that order.
    const std::vector<std::string>& lateServices() const { return _lateServices; }

    bool inHook() const { return _hookDepth > 0; }
    // Changes whenever an object or component is made, destroyed, activated, deactivated,
    // enabled or disabled: systems that cache lists of components compare it.
    uint64_t structureVersion() const { return _structureVersion; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    // The rank of services made on first touch: after every phase.
    static constexpr int kUnscheduled = static_cast<int>(FramePhase::Render) + 1;
    struct ServiceEntry {
        const std::type_info* info;
        std::type_index type;
        std::unique_ptr<Service> service;
        int rank;       // a FramePhase, or kUnscheduled
        size_t serial;  // creation order: the world destroys services newest first
    };
    template <class S>
    std::unique_ptr<Service> Make() {
        if constexpr (std::is_constructible_v<S, World&>)
            return std::make_unique<S>(*this);
        else
            return std::make_unique<S>();
    }
    Service& InsertService(const std::type_info& type, std::unique_ptr<Service> service, int rank);
    void PlaceService(const std::type_info& type, int rank);
    void SortServices();
    struct SingletonEntry {
        const std::type_info* info;
        std::type_index type;
        std::shared_ptr<void> slot;
    };
    struct PendingDestroy {
        ObjectId id;
        Object* object;
        double at;
    };

    // Runs a hook with the world marked busy.
    template <class F>
    void RunHook(Component* c, F&& f) {
        ++_hookDepth;
        f(c);
        --_hookDepth;
    }
    void OnComponentAttached(Component* c);
    void Activate(GameObject* go);
    void Deactivate(GameObject* go);
    void UpdateHierarchyActive(GameObject* go);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void DestroyObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void CollectSubtree(GameObject* go, std::vector<GameObject*>& out);
    void RunStarts();
    void RunUpdates();
    void RunFixedUpdates();
    void EndOfFrameDestroy();
    void ProcessSceneLoad();
    void UnloadScene();
    void FreeDestroyed();

    TimeState _time;
    Log _log;
    RandomSource _random;
    RoutineScheduler _routines{*this};

    // In creation order; a freed object leaves a hole, closed up once holes are half the table.
    std::vector<std::unique_ptr<GameObject>> _objects;
    size_t _objectHoles = 0;
    // Destroyed since the last FreeDestroyed: freeing them visits these, not every object.
    std::vector<GameObject*> _deadObjects;
    std::vector<Component*> _deadComponents;  // destroyed on their own, their object perhaps alive
    // The components the frame loop still calls: those that never ran the base Update
    // (or FixedUpdate) hook. Each shrinks as components turn out not to need the call.
    std::vector<Component*> _updateList;
    std::vector<Component*> _fixedList;
    std::vector<Component*> _pendingStart;
    // The structure version at which every waiting component was found still switched off;
    // until something is made, switched or destroyed, none of them can start.
    uint64_t _pendingStartIdleAt = 0;
    std::vector<PendingDestroy> _pendingDestroy;

    std::vector<ServiceEntry> _services;  // in frame order, but for those added mid-frame
    bool _servicesUnsorted = false;       // a service came or moved during this frame
    bool _inFrame = false;
    size_t _nextServiceSerial = 0;
    std::vector<std::string> _lateServices;
    std::vector<SingletonEntry> _singletons;

    SceneLoader _sceneLoader;
    std::vector<std::string> _buildList;
    Scene _activeScene{"", -1};
    std::optional<std::string> _pendingScene;

    int _hookDepth = 0;
    bool _tearingDown = false;
    uint64_t _structureVersion = 1;
};

// A scope in which `world` is the current world; the previous one comes back after.
class WorldScope {
public:
    explicit WorldScope(World& world) : _previous(World::Current()) { World::SetCurrent(&world); }
    ~WorldScope() { World::SetCurrent(_previous); }
    WorldScope(const WorldScope&) = delete;
    WorldScope& operator=(const WorldScope&) = delete;

private:
    World* _previous;
};

// Game-facing object calls on the current world.
void Destroy(Object* object, float delay = 0);
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(GameObject* go);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    World* w = World::Current();
    return w ? w->FindObjectOfType<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    World* w = World::Current();
    return w ? w->FindObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}

namespace SceneManager {
bool LoadScene(std::string_view name);
bool LoadScene(int buildIndex);
Scene GetActiveScene();
int sceneCountInBuildSettings();
}  // namespace SceneManager

}  // namespace engine
