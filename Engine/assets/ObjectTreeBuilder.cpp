/*
 * Builds a template or a scene from parsed JSON in two passes. Create checks the entries and makes
 * the objects and components, leaving a node for each entry; Fill then reads the fields, by which
 * time every object a reference may name exists. During Fill the field reader is given this
 * builder, whose ReadObject and ReadAsset resolve references through FindByPath, Pick and the
 * store. Success ends in Activate and failure in Abandon, which destroys the roots made so far.
 * Nodes point into the JSON document, so it must outlive the build.
 */
#include "Engine/assets/ObjectTreeBuilder.h"

#include <typeinfo>

#include "Engine/assets/ObjectCopier.h"
#include "Engine/assets/ResourceStore.h"

namespace engine {

namespace {

// Deeper trees than any scene needs are refused instead of recursing without end.
constexpr int kMaxDepth = 128;

// A key outside this list is accepted only if the registry knows it as the block of a transform
// kind.
constexpr std::string_view kObjectKeys[] = {"name", "tag", "active", "components", "children", "$template"};
// These must match the fields of Placement below: the check of a kind's own fields skips exactly
// these keys, so one missing here would be refused as unknown.
const std::initializer_list<std::string_view> kPlacementKeys = {"localPosition", "localRotation",
                                                                "localEulerAngles", "localScale"};

// The placement every transform kind has, as a transform block gives it.
struct Placement {
    // The defaults here never reach a transform, because FillTransform applies just the values
    // whose keys are in the block.
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localEulerAngles;
    Vector3 localScale = Vector3::One();
    static constexpr std::string_view kTypeName = "Transform";
    static constexpr auto Fields() {
        return std::tuple{Field("localPosition", &Placement::localPosition),
                          Field("localRotation", &Placement::localRotation),
                          Field("localEulerAngles", &Placement::localEulerAngles),
                          Field("localScale", &Placement::localScale)};
    }
};

bool IsOneOf(std::string_view key, std::initializer_list<std::string_view> keys) {
    for (auto k : keys)
        if (k == key) return true;
    return false;
}

std::string Quote(std::string_view s) {
    std::string quoted;
    quoted.reserve(s.size() + 2);
    quoted += '\'';
    quoted += s;
    quoted += '\'';
    return quoted;
}

}  // namespace

// Any scene other than kTemplateScene makes the builder live, which means that its roots are held
// inactive until Activate and that paths start with a root's name.
ObjectTreeBuilder::ObjectTreeBuilder(ResourceStore& store, World& world, ComponentRegistry& registry,
                                     int scene)
    : _store(store),
      _world(world),
      _registry(registry),
      _scene(scene),
      _live(scene != GameObject::kTemplateScene) {}

// Returns false in every case, so a caller can record the problem and leave in one statement. The
// path "Panel/Title" gives "object 'Panel/Title': ..."; an empty path leaves the bare problem, as
// for a fault in the file's top level.
bool ObjectTreeBuilder::Fail(const std::string& path, const std::string& problem) {
    _error = path.empty() ? problem : "object " + Quote(path) + ": " + problem;
    return false;
}

// The whole file is one object entry, so a successful Create leaves exactly one root. The empty
// list name marks that entry as the file itself in messages.
GameObject* ObjectTreeBuilder::BuildTemplate(const Json& file, const std::string& defaultName,
                                             std::string& error) {
    bool ok = Create(file, nullptr, "", defaultName, 0, "", 0);
    // Filling starts after the entire tree has been created, so a field may refer to an object
    // that stands later in the file.
    for (size_t i = 0; ok && i < _nodes.size(); ++i)
        ok = Fill(_nodes[i]);
    if (!ok) {
        Abandon();
        error = _error;
        return nullptr;
    }
    Activate();
    return _roots.front();
}

// A file without "objects" is valid and gives an empty scene. Unknown keys are refused before the
// first object is made.
bool ObjectTreeBuilder::BuildScene(const Json& file, std::string& error) {
    bool ok = true;
    if (!file.is_object()) {
        ok = Fail("", "expected an object with \"objects\", got " + JsonTypeName(file));
    } else {
        for (auto it = file.begin(); ok && it != file.end(); ++it)
            if (it.key() != "objects") ok = Fail("", "unknown key " + Quote(it.key()));
        auto objects = file.find("objects");
        if (ok && objects != file.end()) {
            if (!objects->is_array())
                ok = Fail("", "\"objects\" must be an array, got " + JsonTypeName(*objects));
            for (size_t i = 0; ok && i < objects->size(); ++i)
                ok = Create((*objects)[i], nullptr, "", "GameObject", 0, "objects", i);
        }
    }
    for (size_t i = 0; ok && i < _nodes.size(); ++i)
        ok = Fill(_nodes[i]);
    if (!ok) {
        Abandon();
        error = _error;
        return false;
    }
    Activate();
    return true;
}

// Makes one entry and, by recursion, its children. It reads no component or transform fields: it
// leaves the JSON of both in a node for Fill. On false the message is already set, and the objects
// made so far stay for Abandon.
bool ObjectTreeBuilder::Create(const Json& e, Transform* parent, const std::string& parentPath,
                               const std::string& defaultName, int depth, const char* list, size_t index) {
    // How messages name an entry whose own name is not known (yet): "Panel/children[2]".
    auto where = [&] {
        if (!*list) return std::string();  // a template's root: the file itself
        std::string at = std::string(list) + "[" + std::to_string(index) + "]";
        return parentPath.empty() ? at : parentPath + "/" + at;
    };
    // The root has depth 0, so a chain of 129 nested objects is accepted and the 130th is refused.
    if (depth > kMaxDepth) return Fail(where(), "objects are nested too deeply");
    if (!e.is_object()) return Fail(where(), "expected an object, got " + JsonTypeName(e));

    std::string name = defaultName;
    bool named = false;
    if (auto it = e.find("name"); it != e.end()) {
        if (!it->is_string()) return Fail(where(), "\"name\" must be a string, got " + JsonTypeName(*it));
        name = it->get<std::string>();
        named = true;
    }
    auto templ = e.find("$template");
    // A template's root takes the file's name; a placed template, the placed one's.
    const bool fileRoot = !parent && !_live;
    // The placed template's name applies only where the entry gives none and is not the root of a
    // template file.
    const bool takeTemplateName = !named && !fileRoot;
    if (takeTemplateName && templ != e.end() && templ->is_string()) {
        // A placed template is named after it until the copy is made.
        const std::string& t = templ->get_ref<const std::string&>();
        // Keeps what follows the last slash: "UI/Button" gives "Button". Without a slash, rfind
        // gives npos, and adding 1 wraps to 0, so the whole string is kept.
        name = t.substr(t.rfind('/') + 1);
    }
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;

    // Every key is checked before anything is made.
    const TransformType* kind = nullptr;
    const Json* block = nullptr;
    for (auto it = e.begin(); it != e.end(); ++it) {
        const std::string& key = it.key();
        bool known = false;
        for (auto k : kObjectKeys)
            known = known || k == key;
        if (known) continue;
        // An object has one transform, so a second block is refused even when each would be valid
        // alone.
        if (const TransformType* k = _registry.FindTransformByKey(key)) {
            if (kind) return Fail(path, "has both " + Quote(kind->fileKey) + " and " + Quote(key));
            if (!it->is_object())
                return Fail(path, Quote(key) + " must be an object, got " + JsonTypeName(*it));
            kind = k;
            block = &it.value();
            continue;
        }
        return Fail(path, "unknown key " + Quote(key));
    }
    auto tag = e.find("tag");
    if (tag != e.end() && !tag->is_string())
        return Fail(path, "\"tag\" must be a string, got " + JsonTypeName(*tag));
    auto active = e.find("active");
    if (active != e.end() && !active->is_boolean())
        return Fail(path, "\"active\" must be a boolean, got " + JsonTypeName(*active));
    auto components = e.find("components");
    if (components != e.end() && !components->is_array())
        return Fail(path, "\"components\" must be an array, got " + JsonTypeName(*components));
    auto children = e.find("children");
    if (children != e.end() && !children->is_array())
        return Fail(path, "\"children\" must be an array, got " + JsonTypeName(*children));
    if (templ != e.end() && !templ->is_string())
        return Fail(path, "\"$template\" must be a string, got " + JsonTypeName(*templ));

    GameObject* go = nullptr;
    bool activeSelf = true;
    if (templ != e.end()) {
        // A copy of another template, placed here; its name, tag, flag and placement may be changed.
        std::string error;
        // The loading error is reported under this object's path, which tells the reader which
        // entry asked for the template.
        GameObject* source = _store.FindOrLoadTemplate(templ->get_ref<const std::string&>(), error);
        if (!source) return Fail(path, error);
        // The copy keeps the transform kind of its template, so a block in this entry may adjust
        // that kind but not replace it.
        const TransformType* sourceKind = _registry.FindTransformByType(typeid(*source->transform()));
        if (kind && sourceKind && kind != sourceKind)
            return Fail(path, "template " + Quote(templ->get_ref<const std::string&>()) + " has a " +
                                  sourceKind->name + ", not a " + kind->name);
        kind = sourceKind;
        ObjectCopier copier(_world, _registry, _scene);
        // The insides of the template come over with their fields already copied. This entry gets
        // a single node, for the copy's root, and components listed here are added to those it
        // brought along.
        go = copier.Copy(source, parent, takeTemplateName ? source->name : name);
        // The path was built from a provisional name, and later messages and the children's paths
        // need the real one.
        if (takeTemplateName) path = parentPath.empty() ? go->name : parentPath + "/" + go->name;
        activeSelf = source->activeSelf();
    } else {
        if (!kind) kind = _registry.FindTransformByType(typeid(Transform));
        go = _world.CreateObject(name, parent, kind->create(), _scene);
    }
    // An "active" in the entry overrides the template's own flag, or true for a new object.
    if (active != e.end()) activeSelf = active->get<bool>();
    // Nothing may fail between making a root and listing it here, because Abandon finds what to
    // destroy through this list. The flag goes into a second list at the same index, for Activate.
    if (!parent) {
        _roots.push_back(go);
        _rootActive.push_back(activeSelf);
        // A live tree stays inactive until it is whole: no hook runs on a half-read object.
        if (_live)
            go->SetActive(false);
        else
            go->SetActive(activeSelf);
    } else {
        // A live copy comes from the copier inactive, so this also gives a placed child its flag.
        // No hook runs yet, since the root above it is inactive.
        go->SetActive(activeSelf);
    }
    if (tag != e.end()) go->tag = tag->get<std::string>();

    const size_t node = _nodes.size();
    // The parent's node goes in before those of its children, so Fill works from the top down.
    _nodes.push_back({go, path, kind, block, {}});
    if (components != e.end()) {
        for (size_t i = 0; i < components->size(); ++i) {
            const Json& c = (*components)[i];
            auto at = [i] { return "components[" + std::to_string(i) + "]: "; };
            if (!c.is_object()) return Fail(path, at() + "expected an object, got " + JsonTypeName(c));
            auto type = c.find("$type");
            if (type == c.end() || !type->is_string()) return Fail(path, at() + "needs a \"$type\" string");
            const std::string& typeName = type->get_ref<const std::string&>();
            // Transforms are registered under type names too, so this case gets a message that
            // names the block to use instead of "unknown component type".
            if (const TransformType* t = _registry.FindTransformByName(typeName))
                return Fail(path, Quote(typeName) + " is a transform: give it as the object's " +
                                      Quote(t->fileKey) + " block");
            const ComponentType* ct = _registry.FindByName(typeName);
            if (!ct) return Fail(path, "unknown component type " + Quote(typeName));
            auto enabled = c.find("$enabled");
            if (enabled != c.end() && !enabled->is_boolean())
                return Fail(path, "component " + Quote(typeName) + ": \"$enabled\" must be a boolean");
            // The component is attached now with default values, so that a reference read during
            // Fill can find it whatever the order in the file.
            Component* made = go->AttachComponent(ct->create());
            _nodes[node].components.push_back({ct, made, &c});
        }
    }
    if (children != e.end()) {
        Transform* t = go->transform();
        for (size_t i = 0; i < children->size(); ++i)
            if (!Create((*children)[i], t, path, "GameObject", depth + 1, "children", i)) return false;
    }
    return true;
}

// Runs the second pass for one entry, the transform before the components. Unknown keys are errors
// here, apart from "$type" and "$enabled", which Create has already checked.
bool ObjectTreeBuilder::Fill(const Node& node) {
    if (!FillTransform(node)) return false;
    JsonReadOptions options{true, this};
    for (const ComponentEntry& c : node.components) {
        const Json& j = *c.json;
        std::string error;
        if (c.type->fields) {
            if (!ReadJsonFields(*c.type->fields, c.type->record(c.component), j, options, error,
                                {"$type", "$enabled"}))
                return Fail(node.path, "component " + Quote(c.type->name) + ": " + error);
        } else {
            // A type without listed fields has nothing for the reader to match, so each remaining
            // key is reported by hand in the same style.
            for (auto it = j.begin(); it != j.end(); ++it)
                if (it.key() != "$type" && it.key() != "$enabled")
                    return Fail(node.path, "component " + Quote(c.type->name) + ": field " + Quote(it.key()) +
                                               ": no such field in " + c.type->name);
        }
        // The type was verified in Create, so the value can be taken as a boolean directly.
        if (auto enabled = j.find("$enabled"); enabled != j.end())
            c.component->SetEnabled(enabled->get<bool>());
    }
    return true;
}

// Reads the block twice: first for the placement shared by all kinds, ignoring other keys, then
// for the kind's own fields, where whatever is neither its field nor a placement key is an error.
// Without a block the transform stays as it was created or copied.
bool ObjectTreeBuilder::FillTransform(const Node& node) {
    if (!node.transformBlock) return true;
    const Json& b = *node.transformBlock;
    const TransformType& kind = *node.transformType;
    Transform* t = node.go->transform();
    JsonReadOptions options{false, this};
    std::string error;
    Placement p;
    if (!ReadJsonFields(TypeOf<Placement>(), &p, b, options, error))
        return Fail(node.path, Quote(kind.fileKey) + ": " + error);
    // Both keys set the same rotation, so with both present the later call would silently win.
    if (b.contains("localRotation") && b.contains("localEulerAngles"))
        return Fail(node.path,
                    Quote(kind.fileKey) + ": give \"localRotation\" or \"localEulerAngles\", not both");
    // Fields of the transform kind itself (a RectTransform's anchors), then anything unknown.
    options.rejectUnknownKeys = true;
    if (kind.fields) {
        if (!ReadJsonFields(*kind.fields, kind.record(t), b, options, error, kPlacementKeys))
            return Fail(node.path, Quote(kind.fileKey) + ": " + error);
    } else {
        for (auto it = b.begin(); it != b.end(); ++it)
            if (!IsOneOf(it.key(), kPlacementKeys))
                return Fail(node.path, Quote(kind.fileKey) + ": field " + Quote(it.key()) +
                                           ": no such field in " + kind.name);
    }
    // Only keys that are present are applied, so a placed template keeps the rest: a block with
    // just "localPosition" moves the copy and leaves its rotation and scale.
    if (b.contains("localPosition")) t->SetLocalPosition(p.localPosition);
    if (b.contains("localRotation")) t->SetLocalRotation(p.localRotation);
    if (b.contains("localEulerAngles")) t->SetLocalEulerAngles(p.localEulerAngles);
    if (b.contains("localScale")) t->SetLocalScale(p.localScale);
    return true;
}

// Switches live roots on in file order. Hooks of an earlier root may destroy a later one, hence
// the check for each. Template roots already took their flag in Create.
void ObjectTreeBuilder::Activate() {
    if (!_live) return;
    for (size_t i = 0; i < _roots.size(); ++i)
        if (_roots[i]->IsAlive()) _roots[i]->SetActive(_rootActive[i]);
}

void ObjectTreeBuilder::Abandon() {
    // Nothing was activated, so no hook of these objects has run and none runs now.
    for (GameObject* root : _roots)
        if (root->IsAlive()) _world.DestroyImmediate(root);
    _roots.clear();
    _rootActive.clear();
    _nodes.clear();
}

// In a template the path is relative to the root, with "" or "." meaning the root itself. In a
// scene it begins with a root's name. Null means that nothing stands there.
GameObject* ObjectTreeBuilder::FindByPath(std::string_view path) const {
    if (_roots.empty()) return nullptr;
    if (!_live) {
        GameObject* root = _roots.front();
        if (path.empty() || path == ".") return root;
        Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // In a scene the first part names a root object (the first of that name, as for children).
    if (_rootsByName.empty())
        for (GameObject* root : _roots)
            _rootsByName.emplace(root->name, root);
    // "Canvas/Panel/Title" has its first slash at 6, so "Canvas" is looked up among the roots and
    // "Panel/Title" is searched below it. Without a slash the root itself is the answer. The name
    // table is built on first use, so it needs all roots to be created, as they are once Fill
    // runs.
    size_t slash = path.find('/');
    auto it = _rootsByName.find(std::string(path.substr(0, slash)));
    if (it == _rootsByName.end()) return nullptr;
    if (slash == std::string_view::npos) return it->second;
    Transform* t = it->second->transform()->Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
}

// Chooses which part of the found object a field receives. With "$component" it is the component
// of that type; otherwise the object itself, its transform and its live components are tried in
// that order, and the first that fits the field's type wins.
Object* ObjectTreeBuilder::Pick(GameObject* go, const TypeInfo& handle, const Json& value,
                                std::string& error) const {
    // ReadObject has already checked that the value is a string, so it can be fetched here without
    // a test.
    std::string what = value.contains("$ref") ? "object " + Quote(value["$ref"].get<std::string>())
                                              : "template " + Quote(value["$asset"].get<std::string>());
    if (auto named = value.find("$component"); named != value.end()) {
        if (!named->is_string()) {
            error = "\"$component\" must be a string";
            return nullptr;
        }
        const std::string& typeName = named->get_ref<const std::string&>();
        Component* found = nullptr;
        if (const TransformType* tt = _registry.FindTransformByName(typeName)) {
            // The type must match exactly: a transform of a derived kind is not found under the
            // name of its base.
            if (typeid(*go->transform()) == tt->type) found = go->transform();
        } else if (const ComponentType* ct = _registry.FindByName(typeName)) {
            for (const auto& c : go->components())
                if (c->IsAlive() && std::type_index(typeid(*c)) == ct->type) {
                    found = c.get();
                    break;
                }
        } else {
            error = "unknown component type " + Quote(typeName);
            return nullptr;
        }
        if (!found) {
            error = what + " has no " + typeName;
            return nullptr;
        }
        // The named component may exist and still be of a type the field cannot hold, which is a
        // separate error from not being there.
        Object* o = handle.castObject(found);
        if (!o) error = "the " + typeName + " of " + what + " is not a " + std::string(handle.name);
        return o;
    }
    if (Object* o = handle.castObject(go)) return o;
    if (Object* o = handle.castObject(go->transform())) return o;
    for (const auto& c : go->components())
        if (c->IsAlive())
            if (Object* o = handle.castObject(c.get())) return o;
    error = what + " has no " + std::string(handle.name);
    return nullptr;
}

// Resolves a reference to an object or component, either in this file ("$ref") or in a template
// ("$asset"). If both keys are given, "$asset" is followed and "$ref" is refused as unknown.
bool ObjectTreeBuilder::ReadObject(const Json& value, const TypeInfo& handle, Object*& out,
                                   std::string& error) {
    const bool isAsset = value.contains("$asset");
    const char* key = isAsset ? "$asset" : "$ref";
    for (auto it = value.begin(); it != value.end(); ++it)
        if (it.key() != key && it.key() != "$component") {
            error = "unknown key " + Quote(it.key()) + " in a reference";
            return false;
        }
    const Json& target = value[key];
    if (!target.is_string()) {
        error = std::string("\"") + key + "\" must be a string, got " + JsonTypeName(target);
        return false;
    }
    const std::string& path = target.get_ref<const std::string&>();
    GameObject* go = nullptr;
    if (isAsset) {
        // A template by resource path: the template itself, copied with whoever holds it.
        go = _store.FindOrLoadTemplate(path, error);
        if (!go) return false;
    } else {
        // Searches the objects of this build, so a reference cannot reach objects that were in the
        // world before.
        go = FindByPath(path);
        if (!go) {
            error = "no object " + Quote(path) + " in this file";
            return false;
        }
    }
    out = Pick(go, handle, value, error);
    return out != nullptr;
}

// Resolves a reference to a shared asset such as a texture. The field's type decides which kind of
// asset the store looks for under the path, and "$component" has no meaning here, so it is
// refused.
bool ObjectTreeBuilder::ReadAsset(const Json& value, const TypeInfo& asset, std::shared_ptr<void>& out,
                                  std::string& error) {
    for (auto it = value.begin(); it != value.end(); ++it)
        if (it.key() != "$asset") {
            error = "unknown key " + Quote(it.key()) + " in an asset reference";
            return false;
        }
    const Json& path = value["$asset"];
    if (!path.is_string()) {
        error = "\"$asset\" must be a string, got " + JsonTypeName(path);
        return false;
    }
    // On failure the store's own message is passed on, and the null result turns into false.
    out = _store.FindOrLoadAsset(asset.assetType, path.get_ref<const std::string&>(), error);
    return out != nullptr;
}

}  // namespace engine
