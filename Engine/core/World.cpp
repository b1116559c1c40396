/*
 * Holds a world's services, objects and singletons and drives them through one frame at a time.
 * Tick advances the clock, then runs first-frame hooks, physics steps, updates and service calls,
 * and last handles destruction and a pending scene load. Destruction has two stages: things are
 * first marked dead and queued, and their memory goes later in FreeDestroyed, so pointers met
 * during the frame stay readable. Changes to objects and active states raise a version count,
 * which lets RunStarts skip passes that could start nothing.
 */
#include "Engine/core/World.h"

#include <algorithm>

namespace engine {

namespace {
World* g_current = nullptr;  // the host's world; game-facing calls talk to it
// Slack for rounding in summed doubles, so that a step or a timed destroy due now is not put off
// to the next frame.
constexpr double kStepEpsilon = 1e-9;
// At the default step of 0.02, a longest frame of 1/3 second at scale 1 needs at most 17 steps, so
// the cap matters for high time scales or short steps.
constexpr int kMaxFixedStepsPerFrame = 50;
}  // namespace

World* World::Current() {
    return g_current;
}
void World::SetCurrent(World* world) {
    g_current = world;
}

World::World() = default;

World::~World() {
    // While this is set, a component attached to a live object joins no list and gets no hooks.
    _tearingDown = true;
    // Singletons first (they may hold handles), then routine frames, then objects, then services.
    while (!_singletons.empty())
        _singletons.pop_back();
    _routines.StopAll(nullptr);
    _pendingStart.clear();
    _updateList.clear();
    _fixedList.clear();
    _deadObjects.clear();
    _deadComponents.clear();
    _objects.clear();
    // Newest first, whatever their phases: a service may lean on those made before it.
    std::stable_sort(_services.begin(), _services.end(),
                     [](const ServiceEntry& a, const ServiceEntry& b) { return a.serial < b.serial; });
    // Popping from the back turns the ascending serial order into newest first.
    while (!_services.empty())
        _services.pop_back();
    if (g_current == this) g_current = nullptr;
}

// ---------------------------------------------------------------- services

Service& World::InsertService(const std::type_info& type, std::unique_ptr<Service> service, int rank) {
    // Taken before the pointer moves into the entry. The service itself stays where it is on the
    // heap, so the reference outlives any shuffling of the list.
    Service& made = *service;
    // A service's constructor may have touched others, which are in the list by now.
    ServiceEntry entry{&type, std::type_index(type), std::move(service), rank, _nextServiceSerial++};
    if (_inFrame) {
        // The frame is walking the list by index: append, and sort once the frame is over.
        if (rank == kUnscheduled) _lateServices.emplace_back(type.name());
        if (rank != kUnscheduled) _servicesUnsorted = true;
        _services.push_back(std::move(entry));
        return made;
    }
    // upper_bound lands behind services of equal rank, which keeps them in the order they were
    // added: a new 1 among ranks 0, 1, 1, 2 goes in at index 3.
    auto at = std::upper_bound(_services.begin(), _services.end(), rank,
                               [](int r, const ServiceEntry& e) { return r < e.rank; });
    _services.insert(at, std::move(entry));
    return made;
}

// Moves a service that already exists to a new rank; an unknown type or an unchanged rank does
// nothing.
void World::PlaceService(const std::type_info& type, int rank) {
    auto it = std::find_if(_services.begin(), _services.end(),
                           [&](const ServiceEntry& e) { return e.type == std::type_index(type); });
    if (it == _services.end() || it->rank == rank) return;
    it->rank = rank;
    // Moving entries while Tick walks the list by index could skip one service or call another
    // twice, so only the rank changes now and SortServices does the move.
    if (_inFrame) {
        _servicesUnsorted = true;
        return;
    }
    ServiceEntry entry = std::move(*it);
    _services.erase(it);
    auto at = std::upper_bound(_services.begin(), _services.end(), rank,
                               [](int r, const ServiceEntry& e) { return r < e.rank; });
    _services.insert(at, std::move(entry));
}

void World::SortServices() {
    if (!_servicesUnsorted) return;
    _servicesUnsorted = false;
    // The sort is stable, so services of one rank keep their relative order.
    std::stable_sort(_services.begin(), _services.end(),
                     [](const ServiceEntry& a, const ServiceEntry& b) { return a.rank < b.rank; });
}

std::vector<const std::type_info*> World::ServiceOrder() const {
    std::vector<const std::type_info*> order;
    order.reserve(_services.size());
    for (auto& e : _services)
        order.push_back(e.info);
    return order;
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform,
                                int scene) {
    auto go = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), scene));
    GameObject* raw = go.get();
    Transform* t = transform.get();
    t->_gameObject = raw;
    t->name = raw->name;
    raw->_transform = t;
    // The transform is always the first component. It does not pass through OnComponentAttached
    // here, so it joins no frame list.
    raw->_components.push_back(std::move(transform));
    // Set without hooks, as there is no other component to wake yet. Under an inactive parent,
    // SetParent below switches the object off again.
    raw->_activeInHierarchy = scene != GameObject::kTemplateScene;
    ++_structureVersion;
    // The index in _objects, by which FreeDestroyed finds the object without a search.
    raw->_slot = _objects.size();
    _objects.push_back(std::move(go));
    if (parent) {
        // Marked before SetParent, which leaves the scene of a template alone and starts no
        // activation for it.
        if (parent->gameObject()->isTemplate()) raw->_scene = GameObject::kTemplateScene;
        t->SetParent(parent, false);
    }
    return raw;
}

void World::OnComponentAttached(Component* c) {
    GameObject* go = c->_gameObject;
    if (!go->IsAlive()) {
        // A component added to a destroyed object is born dead.
        c->MarkDestroyed();
        _deadComponents.push_back(c);
        return;
    }
    if (go->isTemplate() || _tearingDown) return;
    // Joins both lists whatever hooks it has; RunListed drops it later if it turns out not to want
    // the call.
    _updateList.push_back(c);
    _fixedList.push_back(c);
    ++_structureVersion;
    // Under an inactive object Awake waits until Activate reaches the component.
    if (!go->activeInHierarchy()) return;
    // Set before the hook, so that a change of active state made inside Awake cannot wake the
    // component a second time.
    c->_awoken = true;
    RunHook(c, [](Component* x) { x->Awake(); });
    // Awake may have destroyed or disabled the component or switched its object off, so all of
    // this is checked after it.
    if (c->IsAlive() && c->_enabled && go->activeInHierarchy()) EnableComponent(c);
}

// _enableCalled pairs the two hooks: OnEnable runs only when it goes from false to true, and
// OnDisable only when it goes back.
void World::EnableComponent(Component* c) {
    if (c->_enableCalled || !c->IsAlive()) return;
    c->_enableCalled = true;
    ++_structureVersion;
    // A component switched off and on before its Start is queued twice; RunStarts skips the second
    // entry because _started is set by then.
    if (!c->_started) _pendingStart.push_back(c);
    RunHook(c, [](Component* x) { x->OnEnable(); });
}

void World::DisableComponent(Component* c) {
    if (!c->_enableCalled) return;
    c->_enableCalled = false;
    ++_structureVersion;
    RunHook(c, [](Component* x) { x->OnDisable(); });
}

// An object is active when its own switch is on and its parent, if any, is active. A change is
// passed down through Activate or Deactivate, and the walk stops where the state stays the same,
// since the objects below depend on nothing else above them.
void World::UpdateHierarchyActive(GameObject* go) {
    if (!go->IsAlive() || go->isTemplate()) return;
    Transform* parent = go->_transform->parent();
    bool active = go->_activeSelf && (!parent || parent->gameObject()->_activeInHierarchy);
    if (active == go->_activeInHierarchy) return;
    go->_activeInHierarchy = active;
    ++_structureVersion;
    if (active)
        Activate(go);
    else
        Deactivate(go);
}

void World::Activate(GameObject* go) {
    // Walked by index with the size read each turn, because a hook may add components to this very
    // object.
    for (size_t i = 0; i < go->_components.size(); ++i) {
        Component* c = go->_components[i].get();
        if (!c->IsAlive() || c == go->_transform) continue;
        if (!c->_awoken) {
            c->_awoken = true;
            RunHook(c, [](Component* x) { x->Awake(); });
        }
        if (c->IsAlive() && c->_enabled && go->_activeInHierarchy) EnableComponent(c);
        // A hook has switched the object off or destroyed it, so its remaining components and
        // children must not be woken.
        if (!go->IsAlive() || !go->_activeInHierarchy) return;
    }
    // A copy, because hooks may reparent or destroy children and so change the real list during
    // the walk.
    auto children = go->_transform->children();
    for (Transform* child : children)
        UpdateHierarchyActive(child->gameObject());
}

void World::Deactivate(GameObject* go) {
    for (size_t i = 0; i < go->_components.size(); ++i) {
        Component* c = go->_components[i].get();
        if (!c->IsAlive()) continue;
        DisableComponent(c);
        // Deactivating an object ends the routines of its components.
        _routines.StopAll(c);
    }
    auto children = go->_transform->children();
    for (Transform* child : children)
        UpdateHierarchyActive(child->gameObject());
}

// Only queues the request; EndOfFrameDestroy carries it out. The due time is on the scaled clock,
// so a delay of 2 asked for at time 10 falls due at 12 and stretches when the time scale drops. A
// negative delay counts as 0.
void World::Destroy(Object* object, float delay) {
    if (!object || !object->IsAlive()) return;
    // The id is kept beside the pointer so that a later check can tell whether the object is still
    // alive without touching it.
    _pendingDestroy.push_back({object->Id(), object, _time.time + std::max(0.0f, delay)});
}

void World::DestroyImmediate(Object* object) {
    if (!object || !object->IsAlive()) return;
    // A transform is a component too, so it is tested first: destroying it takes the whole object.
    if (auto* go = dynamic_cast<GameObject*>(object))
        DestroyObjectNow(go);
    else if (auto* t = dynamic_cast<Transform*>(object))
        DestroyObjectNow(t->gameObject());
    else if (auto* c = dynamic_cast<Component*>(object))
        DestroyComponentNow(c);
}

// The mark works because UnloadScene collects only roots that belong to the active scene.
void World::DontDestroyOnLoad(GameObject* go) {
    if (!go || !go->IsAlive() || go->isTemplate()) return;
    // Only a root object can survive on its own; a child goes with its root.
    Transform* root = go->_transform->root();
    std::vector<GameObject*> subtree;
    CollectSubtree(root->gameObject(), subtree);
    for (GameObject* g : subtree)
        g->_scene = GameObject::kPersistentScene;
}

// Parents come out before their children, so the hooks in DestroyObjectNow run from the top down.
void World::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->_transform->children())
        CollectSubtree(child->gameObject(), out);
}

// Ends an object and everything below it at once: hooks first, then the detach, then the dead
// marks. Memory stays until FreeDestroyed.
void World::DestroyObjectNow(GameObject* go) {
    if (!go->IsAlive() || go->_destroying) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    // Set on the whole subtree before any hook runs, so a hook that destroys one of these objects
    // again returns at the check above.
    for (GameObject* g : subtree)
        g->_destroying = true;
    // A raised depth keeps FreeDestroyed from freeing anything while these hooks run.
    ++_hookDepth;
    // Disabled hooks for the whole subtree first, then destroyed hooks.
    for (GameObject* g : subtree)
        for (size_t i = 0; i < g->_components.size(); ++i)
            DisableComponent(g->_components[i].get());
    for (GameObject* g : subtree)
        for (size_t i = 0; i < g->_components.size(); ++i) {
            Component* c = g->_components[i].get();
            // A component that never woke gets no OnDestroy, and one whose own destruction is
            // already under way does not get it twice.
            if (c->_awoken && !c->_destroying) {
                c->_destroying = true;
                c->OnDestroy();
            }
            _routines.StopAll(c);
        }
    --_hookDepth;
    // Only the top is cut loose; the links inside the subtree stay as they are.
    go->_transform->DetachFromParent();
    for (GameObject* g : subtree) {
        for (auto& c : g->_components) {
            // Stopped once more, since a hook that ran later in the subtree may have started
            // routines on a component already passed.
            _routines.StopAll(c.get());
            c->MarkDestroyed();
        }
        g->_activeInHierarchy = false;
        g->MarkDestroyed();
        _deadObjects.push_back(g);
    }
    ++_structureVersion;
}

// The dead component stays in its object's list until FreeDestroyed takes it out, so loops over
// that list keep their indexes.
void World::DestroyComponentNow(Component* c) {
    if (c->_destroying) return;
    c->_destroying = true;
    DisableComponent(c);
    if (c->_awoken) RunHook(c, [](Component* x) { x->OnDestroy(); });
    _routines.StopAll(c);
    c->MarkDestroyed();
    _deadComponents.push_back(c);
    ++_structureVersion;
}

GameObject* World::Find(std::string_view name) const {
    GameObject* found = nullptr;
    ForEachObject(false, [&](GameObject* g) {
        // The walk goes on after a match, so the test on found is what keeps the first one.
        if (!found && g->name == name) found = g;
    });
    return found;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEachObject(false, [&](GameObject* g) {
        if (g->tag == tag) out.push_back(g);
    });
    return out;
}

size_t World::ObjectCount() const {
    size_t n = 0;
    ForEachObject(true, [&](GameObject*) { ++n; });
    return n;
}

// ---------------------------------------------------------------- frame

void World::Tick(double unscaledDelta) {
    WorldScope scope(*this);
    _inFrame = true;
    TimeState& t = _time;
    ++t.frameCount;
    unscaledDelta = std::max(0.0, unscaledDelta);
    t.unscaledDeltaTime = unscaledDelta;
    t.unscaledTime += unscaledDelta;
    // Only the scaled clock is capped: a stall of 2 seconds at scale 0.5 adds 2 to unscaledTime
    // but about 0.167 to time.
    t.deltaTime = std::min(unscaledDelta, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;

    RunStarts();

    t.fixedAccumulator += t.deltaTime;
    int steps = 0;
    // Takes whole steps out of the accumulator and carries the rest over: 0.05 seconds at a step
    // of 0.02 runs two steps and leaves 0.01. The step length is read again each turn, so a hook
    // that changes it affects this frame.
    while (t.fixedDeltaTime > 0 && t.fixedAccumulator + kStepEpsilon >= t.fixedDeltaTime &&
           steps < kMaxFixedStepsPerFrame) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        ++t.fixedStepCount;
        ++steps;
        t.inFixedStep = true;
        RunFixedUpdates();
        for (size_t i = 0; i < _services.size(); ++i)
            _services[i].service->OnFixedStep(*this);
        _routines.StepFixed();
        t.inFixedStep = false;
    }
    // Time left after the cap is dropped; carried over, it would load the next frame with even
    // more steps.
    if (steps == kMaxFixedStepsPerFrame) t.fixedAccumulator = 0;

    RunStarts();
    for (size_t i = 0; i < _services.size(); ++i)
        _services[i].service->OnPreUpdate(*this);
    RunUpdates();
    _routines.StepFrame();
    for (size_t i = 0; i < _services.size(); ++i)
        _services[i].service->OnLateUpdate(*this);
    for (size_t i = 0; i < _services.size(); ++i)
        _services[i].service->OnRender(*this);
    EndOfFrameDestroy();
    ProcessSceneLoad();
    for (size_t i = 0; i < _services.size(); ++i)
        _services[i].service->OnEndFrame(*this);
    // Comes after the last service call, so OnEndFrame can still read objects destroyed in this
    // frame.
    FreeDestroyed();
    _inFrame = false;
    SortServices();
}

void World::RunStarts() {
    // _pendingStartIdleAt holds the version at which a pass only put everything back. Until the
    // structure changes, another pass would do the same.
    if (_pendingStart.empty() || _pendingStartIdleAt == _structureVersion) return;
    // Taken out of the member first, because a Start hook may enable components and so append to
    // it; those wait for the next call.
    auto batch = std::move(_pendingStart);
    _pendingStart.clear();
    std::vector<Component*> keep;
    for (Component* c : batch) {
        if (!c->IsAlive() || c->_started) continue;
        if (!c->isActiveAndEnabled()) {
            keep.push_back(c);
            continue;
        }
        c->_started = true;
        RunHook(c, [](Component* x) { x->Start(); });
    }
    if (keep.size() == batch.size()) _pendingStartIdleAt = _structureVersion;
    // Components still waiting go in front of those queued by the hooks, which keeps the order of
    // queuing.
    _pendingStart.insert(_pendingStart.begin(), keep.begin(), keep.end());
}

namespace {
// Calls `hook` on every started, enabled, live component of `list` that still wants it, then
// drops from the list those that are dead or turned out not to want it (`skip`).
template <class Skip, class Call>
void RunListed(std::vector<Component*>& list, Skip skip, Call call) {
    // Fixed at entry, so components added by a hook are first called on the next pass.
    const size_t n = list.size();
    size_t dropped = 0;
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c->IsAlive() || skip(c)) {
            ++dropped;
            continue;
        }
        call(c);
    }
    // Components added by a hook were appended after n and are kept as they are.
    if (dropped > 0) std::erase_if(list, [&](Component* c) { return !c->IsAlive() || skip(c); });
}
}  // namespace

void World::RunUpdates() {
    RunListed(
        _updateList, [](Component* c) { return c->_noUpdate; },
        [this](Component* c) {
            // A component not started or not enabled is passed over but keeps its place in the
            // list.
            if (c->_started && c->_enableCalled) RunHook(c, [](Component* x) { x->Update(); });
        });
}

void World::RunFixedUpdates() {
    RunListed(
        _fixedList, [](Component* c) { return c->_noFixedUpdate; },
        [this](Component* c) {
            if (c->_started && c->_enableCalled) RunHook(c, [](Component* x) { x->FixedUpdate(); });
        });
}

void World::EndOfFrameDestroy() {
    // Destroyed hooks may ask for more destruction; those go in the same frame.
    for (int round = 0; round < 16 && !_pendingDestroy.empty(); ++round) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& p : _pendingDestroy)
            (p.at <= _time.time + kStepEpsilon ? due : later).push_back(p);
        // Put back before any hook runs, so that requests made by the hooks join this list and are
        // seen in the next round.
        _pendingDestroy = std::move(later);
        if (due.empty()) break;
        for (auto& p : due)
            if (ObjectTable::IsAlive(p.id)) DestroyImmediate(p.object);
    }
}

// Only records the name, and ProcessSceneLoad makes the switch; a second request before then
// replaces the first. With an empty build list any name is accepted.
bool World::LoadScene(std::string_view name) {
    if (!_buildList.empty() && std::find(_buildList.begin(), _buildList.end(), name) == _buildList.end()) {
        _log.Write(LogLevel::Error, "Scene '" + std::string(name) + "' is not in the build list");
        return false;
    }
    _pendingScene = std::string(name);
    return true;
}

// Unlike a load by name, an empty build list refuses every index.
bool World::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(_buildList.size())) {
        _log.Write(LogLevel::Error, "Scene build index " + std::to_string(buildIndex) + " is out of range");
        return false;
    }
    _pendingScene = _buildList[buildIndex];
    return true;
}

bool World::LoadSceneNow(std::string_view name) {
    WorldScope scope(*this);
    if (!LoadScene(name)) return false;
    // Switches at once instead of at the end of the frame, so the old scene's objects are dead
    // when this returns.
    ProcessSceneLoad();
    return _activeScene.name == name;
}

void World::UnloadScene() {
    // Roots are gathered before any is destroyed, because destroy hooks may create objects and
    // change the list being walked.
    std::vector<GameObject*> roots;
    ForEachObject(true, [&](GameObject* g) {
        if (g->_scene == GameObject::kActiveScene && !g->_transform->parent()) roots.push_back(g);
    });
    for (GameObject* g : roots)
        DestroyObjectNow(g);
    // Carries out what the destroy hooks queued, before the new scene comes in.
    EndOfFrameDestroy();
}

void World::ProcessSceneLoad() {
    if (!_pendingScene) return;
    // The request is taken and cleared first, so that a hook or the loader can ask for another
    // scene, which then waits for the next call.
    std::string name = std::move(*_pendingScene);
    _pendingScene.reset();
    UnloadScene();
    auto it = std::find(_buildList.begin(), _buildList.end(), name);
    // Set before the loader runs, so code woken by the load already sees the new scene as active.
    // A name outside the build list gets index -1.
    _activeScene = {name, it == _buildList.end() ? -1 : static_cast<int>(it - _buildList.begin())};
    if (!_sceneLoader) {
        _log.Write(LogLevel::Error, "No scene loader: cannot load scene '" + name + "'");
        return;
    }
    if (!_sceneLoader(*this, name)) _log.Write(LogLevel::Error, "Scene '" + name + "' failed to load");
}

void World::FreeDestroyed() {
    // Nothing is freed while hooks are on the stack, since they may still be using a dead object.
    if (_hookDepth > 0 || (_deadObjects.empty() && _deadComponents.empty())) return;
    const auto dead = [](const Component* c) { return !c->IsAlive(); };
    // The frame's lists hold only components with hooks still to call, so they stay short.
    std::erase_if(_updateList, dead);
    std::erase_if(_fixedList, dead);
    std::erase_if(_pendingStart, dead);
    // A component destroyed on an object that lives on leaves that object's list; one whose
    // object died too goes with the object.
    std::vector<std::unique_ptr<Component>> deadComponents;
    for (Component* c : _deadComponents) {
        GameObject* go = c->_gameObject;
        if (!go->IsAlive()) continue;
        auto& comps = go->_components;
        auto it = std::find_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; });
        if (it == comps.end()) continue;
        deadComponents.push_back(std::move(*it));
        comps.erase(it);
    }
    std::vector<std::unique_ptr<GameObject>> deadObjects;
    for (GameObject* g : _deadObjects) {
        std::unique_ptr<GameObject>& slot = _objects[g->_slot];
        if (slot.get() != g) continue;
        // Moving the pointer out leaves an empty slot, so the _slot of the other objects stays
        // right.
        deadObjects.push_back(std::move(slot));
        ++_objectHoles;
    }
    _deadObjects.clear();
    _deadComponents.clear();
    // Closing the holes renumbers the objects, so it waits for more than 32 holes that fill over
    // half the list: 40 in 70 slots are closed, 40 in 100 are not.
    if (_objectHoles > 32 && _objectHoles * 2 > _objects.size()) {
        std::erase_if(_objects, [](const std::unique_ptr<GameObject>& g) { return !g; });
        for (size_t i = 0; i < _objects.size(); ++i)
            _objects[i]->_slot = i;
        _objectHoles = 0;
    }
    // Freed last, objects before lone components as before: destructors find the tables whole.
    deadObjects.clear();
    deadComponents.clear();
}

// ---------------------------------------------------------------- game-facing calls

void Destroy(Object* object, float delay) {
    // Without a current world these calls do nothing, and those of SceneManager below give false,
    // a default Scene or 0.
    if (World* w = World::Current()) w->Destroy(object, delay);
}
void DestroyImmediate(Object* object) {
    if (World* w = World::Current()) w->DestroyImmediate(object);
}
void DontDestroyOnLoad(GameObject* go) {
    if (World* w = World::Current()) w->DontDestroyOnLoad(go);
}

namespace SceneManager {
bool LoadScene(std::string_view name) {
    World* w = World::Current();
    return w && w->LoadScene(name);
}
bool LoadScene(int buildIndex) {
    World* w = World::Current();
    return w && w->LoadScene(buildIndex);
}
Scene GetActiveScene() {
    World* w = World::Current();
    return w ? w->activeScene() : Scene{};
}
int sceneCountInBuildSettings() {
    World* w = World::Current();
    return w ? static_cast<int>(w->buildList().size()) : 0;
}
}  // namespace SceneManager

}  // namespace engine
