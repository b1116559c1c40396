/*
 * Gives tests components whose fields span numbers, strings, an enum, handles, containers, assets
 * and an owned polymorphic object. A type with fields to configure lists them in Fields(), a
 * constexpr tuple that generic code can walk without knowing the type. RegisterTestComponents
 * enters the component types in a registry by name, which has to happen before anything looks them
 * up there. Probe also reports on its own life: its hooks write to one log shared by the whole
 * program.
 */
#pragma once
// Components and records that the template, scene and copy tests configure from files.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/assets/TextAsset.h"
#include "Engine/core/Component.h"
#include "Engine/core/ComponentRegistry.h"
#include "Engine/core/GameObject.h"
#include "Engine/core/Handle.h"
#include "Engine/core/Reflection.h"
#include "Engine/core/Transform.h"
#include "Engine/render/Sprite.h"

namespace engine::test {

// Every hook of a Probe appends "Object.Hook" here.
inline std::vector<std::string>& HookLog() {
    // Being a static of an inline function, this is one log for all translation units. Nothing
    // here empties it, so entries stay until a caller clears it through the reference.
    static std::vector<std::string> log;
    return log;
}

class Probe : public Component {
public:
    const char* TypeName() const override { return "Probe"; }

    int value = 0;
    std::string label;
    Handle<GameObject> target;
    Handle<Transform> anchor;
    Handle<Probe> peer;
    std::vector<Handle<GameObject>> group;
    std::map<std::string, Handle<Probe>> named;
    std::shared_ptr<TextAsset> note;
    Handle<GameObject> spawn;  // a template to copy

    // What the creation hook saw.
    int valueAtAwake = -1;
    bool peerAtAwake = false;
    // Update is counted and not logged, so the log does not grow with the number of frames.
    int updates = 0;

    // Tells whether fields were set before Awake: valueAtAwake is -1 if Awake did not run, 0 if it
    // ran while value still had its default, and otherwise the configured number.
    void Awake() override {
        valueAtAwake = value;
        peerAtAwake = static_cast<bool>(peer);
        Record("Awake");
    }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override { ++updates; }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

    static constexpr std::string_view kTypeName = "Probe";
    // valueAtAwake, peerAtAwake and updates are left out, so code driven by this list neither sets
    // nor copies them.
    static constexpr auto Fields() {
        return std::tuple{
            Field("value", &Probe::value),   Field("label", &Probe::label), Field("target", &Probe::target),
            Field("anchor", &Probe::anchor), Field("peer", &Probe::peer),   Field("group", &Probe::group),
            Field("named", &Probe::named),   Field("note", &Probe::note),   Field("spawn", &Probe::spawn)};
    }

private:
    // Needs an owning object. The name is read at each call, so a rename shows in later entries
    // only.
    void Record(const char* hook) { HookLog().push_back(gameObject()->name + "." + hook); }
};

struct Shape {
    // Mover may own a Star through a Shape pointer, and deleting it that way needs a virtual
    // destructor.
    virtual ~Shape() = default;
    std::string label;
    static constexpr std::string_view kTypeName = "Shape";
    static constexpr auto Fields() { return std::tuple{Field("label", &Shape::label)}; }
};
struct Star : Shape {
    int points = 5;
    Handle<GameObject> owner;
    static constexpr std::string_view kTypeName = "Star";
    // The base's list comes first, so a field added to Shape::Fields() appears here too.
    static constexpr auto Fields() {
        return std::tuple_cat(Shape::Fields(),
                              std::tuple{Field("points", &Star::points), Field("owner", &Star::owner)});
    }
};

enum class Mood { Calm, Tense, Wild };

class Mover : public Component {
public:
    const char* TypeName() const override { return "Mover"; }
    Vector3 velocity;
    Color tint;
    float speed = 1;
    bool loop = false;
    Mood mood = Mood::Calm;
    std::vector<float> keys;
    std::map<int, std::string> names;
    std::unique_ptr<Shape> shape;

    static constexpr std::string_view kTypeName = "Mover";
    static constexpr auto Fields() {
        return std::tuple{Field("velocity", &Mover::velocity), Field("tint", &Mover::tint),
                          Field("speed", &Mover::speed),       Field("loop", &Mover::loop),
                          Field("mood", &Mover::mood),         Field("keys", &Mover::keys),
                          Field("names", &Mover::names),       Field("shape", &Mover::shape)};
    }
};

// A component type without listed fields.
class Marker : public Component {
public:
    const char* TypeName() const override { return "Marker"; }
};

// Holds a sprite asset, as a renderer would.
class SpriteHolder : public Component {
public:
    const char* TypeName() const override { return "SpriteHolder"; }
    std::shared_ptr<Sprite> sprite;
    static constexpr std::string_view kTypeName = "SpriteHolder";
    static constexpr auto Fields() { return std::tuple{Field("sprite", &SpriteHolder::sprite)}; }
};

// A transform kind of the tests, made from a "panelTransform" block.
class PanelTransform : public Transform {
public:
    const char* TypeName() const override { return "PanelTransform"; }
    Vector2 size{100, 100};
    static constexpr std::string_view kTypeName = "PanelTransform";
    // Unlike Star, this does not join in a list from its base.
    static constexpr auto Fields() { return std::tuple{Field("size", &PanelTransform::size)}; }
};

inline void RegisterTestComponents(ComponentRegistry& r) {
    r.Register<Probe>("Probe");
    r.Register<Mover>("Mover");
    r.Register<Marker>("Marker");
    r.Register<SpriteHolder>("SpriteHolder");
    r.RegisterTransform<PanelTransform>("PanelTransform");
    // Takes no registry, so this pairing is not tied to r.
    RegisterDerivedType<Shape, Star>();
}

}  // namespace engine::test
