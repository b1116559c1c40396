/*
 * Checks how templates are read from JSON and how Instantiate copies them. A template is loaded
 * once per path and stays outside the running world: it is not found by name, not counted and gets
 * no hooks. Instantiate turns it, or a live object, into a live copy whose inner references are
 * moved to the copy while outer ones stay. The tests load the files written by the fixture,
 * compare fields of the template and the copy through Child, and read HookLog for the order of
 * hooks.
 */
#include <gtest/gtest.h>

#include "Engine/assets/Instantiate.h"
#include "Engine/assets/Resources.h"
#include "Tests/assets/AssetsFixture.h"

namespace engine::test {
namespace {

// Its speed of 9 differs from Mover's default of 1, so a test can tell a value read from the file
// from one left unset.
constexpr const char* kBullet = R"({"tag": "Bullet", "components": [{"$type": "Mover", "speed": 9}]})";

// Paths in $ref start below the template's root, and "." is the root itself. The type of the field
// decides what a path gives: "Body" is a Transform for anchor and a Probe for peer, while
// $component names the type in the file. The data also covers a null in a list, negative map keys,
// a record held by pointer, a disabled component and an inactive child, since each takes its own
// way through loading and copying.
constexpr const char* kEnemy = R"({
    // Comments are allowed in template files.
    "tag": "Enemy",
    "transform": {"localPosition": {"x": 1, "y": 2, "z": 0}, "localEulerAngles": {"x": 0, "y": 0, "z": 90},
                  "localScale": {"x": 2, "y": 2, "z": 1}},
    "components": [
        {"$type": "Probe", "value": 5, "label": "boss",
         "target": {"$ref": "Body/Eye"},
         "anchor": {"$ref": "Body"},
         "peer": {"$ref": "Body"},
         "group": [{"$ref": "."}, {"$ref": "Body/Eye"}, null],
         "named": {"eye": {"$ref": "Body/Eye", "$component": "Probe"}},
         "note": {"$asset": "Texts/Note"},
         "spawn": {"$asset": "Prefabs/Bullet"}},
        {"$type": "Mover", "velocity": {"x": 1, "y": 0, "z": 0}, "tint": {"r": 1, "g": 0, "b": 0, "a": 0.5},
         "mood": 2, "keys": [0.5, 1], "names": {"1": "one", "-4": "minus four"},
         "shape": {"$type": "Star", "label": "gold", "points": 7, "owner": {"$ref": "Body"}}}
    ],
    "children": [
        {"name": "Body", "components": [{"$type": "Probe", "value": 1, "peer": {"$ref": "Body/Eye"}}],
         "children": [{"name": "Eye", "components": [{"$type": "Probe", "value": 2, "$enabled": false}]}]},
        {"name": "Hidden", "active": false, "components": [{"$type": "Probe", "value": 3}, {"$type": "Marker"}]}
    ]
})";

// Only files are written here; a test that needs the enemy loads it through Enemy(), so the logs
// and hooks it sees come from its own calls.
class Templates : public AssetsTest {
protected:
    Templates() {
        WriteTemplate("Prefabs/Bullet", kBullet);
        WriteTemplate("Prefabs/Enemy", kEnemy);
        Write("Resources/Texts/Note.txt", "hello");
    }
    // On failure the first error line is added to the message. The expectation does not stop the
    // test, so callers still have to check for null before using the result.
    GameObject* Enemy() {
        GameObject* t = Resources::Load<GameObject>("Prefabs/Enemy");
        EXPECT_NE(t, nullptr) << (_w.Errors().empty() ? "" : _w.Errors()[0]);
        return t;
    }
};

// Follows a path such as "Body/Eye" below go and gives null when there is nothing there. It also
// reaches templates and inactive children, which GameObject::Find does not.
GameObject* Child(GameObject* go, const char* path) {
    Transform* t = go->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// Placement comes out of float arithmetic, so exact equality would be too strict. Angles are
// compared as plain numbers: 360 and 0 would count as different.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(Templates, ATemplateLoadedTwiceIsOneSharedTemplateThatNeverRuns) {
    GameObject* a = Enemy();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Enemy"), a);
    EXPECT_TRUE(a->isTemplate());
    // The mark is on the descendants as well, not just on the root.
    EXPECT_TRUE(Child(a, "Body/Eye")->isTemplate());
    EXPECT_EQ(a->name, "Enemy");
    EXPECT_EQ(a->tag, "Enemy");
    EXPECT_EQ(GameObject::Find("Enemy"), nullptr);
    EXPECT_EQ(GameObject::Find("Body"), nullptr);
    // Three frames go by, yet there is no hook and no update, although the root and its Probe are
    // active and enabled.
    _w.Step(3);
    EXPECT_TRUE(HookLog().empty());
    EXPECT_EQ(a->GetComponent<Probe>()->updates, 0);
    EXPECT_TRUE(_w.Errors().empty());
    // A missing template is nothing, without a log line.
    EXPECT_EQ(Resources::Load<GameObject>("Prefabs/None"), nullptr);
    // Looks at the whole log and not just the errors, so a warning for the missing file would fail
    // here too.
    EXPECT_TRUE(_w.logs().empty());
}

TEST_F(Templates, FieldsComeFromTheFile) {
    GameObject* t = Enemy();
    ASSERT_NE(t, nullptr);
    auto* p = t->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->value, 5);
    EXPECT_EQ(p->label, "boss");
    EXPECT_EQ(p->target.Get(), Child(t, "Body/Eye"));
    // The same path "Body" gives a different thing here than for peer below, because the two
    // fields have different types.
    EXPECT_EQ(p->anchor.Get(), Child(t, "Body")->transform());
    EXPECT_EQ(p->peer.Get(), Child(t, "Body")->GetComponent<Probe>());
    ASSERT_NE(p->note, nullptr);
    EXPECT_EQ(p->note->text, "hello");
    // An asset is named after its file, without folder or extension.
    EXPECT_EQ(p->note->name, "Note");
    EXPECT_EQ(p->spawn.Get(), Resources::Load<GameObject>("Prefabs/Bullet"));
    auto* m = t->GetComponent<Mover>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->velocity, Vector3(1, 0, 0));
    EXPECT_EQ(m->tint, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(m->mood, Mood::Wild);
    EXPECT_EQ(m->keys, (std::vector<float>{0.5f, 1}));
    // JSON keys are strings, so "-4" has to be turned into the integer -4 on the way in.
    EXPECT_EQ(m->names, (std::map<int, std::string>{{1, "one"}, {-4, "minus four"}}));
    // The field holds a base pointer; the $type in the file decides which record is created, and
    // the cast proves that it was a Star.
    auto* star = dynamic_cast<Star*>(m->shape.get());
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->points, 7);
    EXPECT_EQ(star->owner.Get(), Child(t, "Body"));
    EXPECT_EQ(m->speed, 1);  // not in the file: the default
    ExpectNear(t->transform()->localPosition(), {1, 2, 0});
    ExpectNear(t->transform()->localEulerAngles(), {0, 0, 90});
    ExpectNear(t->transform()->localScale(), {2, 2, 1});
    EXPECT_FALSE(Child(t, "Body/Eye")->GetComponent<Probe>()->enabled());
    EXPECT_FALSE(Child(t, "Hidden")->activeSelf());
    EXPECT_NE(Child(t, "Hidden")->GetComponent<Marker>(), nullptr);
}

// Goes through every kind of reference: object, transform, component, list, map and one inside a
// nested record. One that still led into the template would let a copy act on the shared original.
TEST_F(Templates, ACopysReferencesPointIntoTheCopyAndOutsideReferencesStay) {
    GameObject* t = Enemy();
    ASSERT_NE(t, nullptr);
    GameObject* c = Instantiate(t);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->isTemplate());
    EXPECT_EQ(c->name, "Enemy(Clone)");
    EXPECT_EQ(c->tag, "Enemy");
    GameObject* body = Child(c, "Body");
    GameObject* eye = Child(c, "Body/Eye");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(eye, nullptr);

    auto* p = c->GetComponent<Probe>();
    EXPECT_EQ(p->value, 5);
    EXPECT_EQ(p->target.Get(), eye);
    EXPECT_EQ(p->anchor.Get(), body->transform());
    EXPECT_EQ(p->peer.Get(), body->GetComponent<Probe>());
    ASSERT_EQ(p->group.size(), 3u);
    // The "." entry of the template now means the root of the copy.
    EXPECT_EQ(p->group[0].Get(), c);
    EXPECT_EQ(p->group[1].Get(), eye);
    // The null entry keeps its place, so the list still has three items and later indexes do not
    // shift.
    EXPECT_FALSE(p->group[2]);
    EXPECT_EQ(p->named["eye"].Get(), eye->GetComponent<Probe>());
    EXPECT_EQ(body->GetComponent<Probe>()->peer.Get(), eye->GetComponent<Probe>());
    // Outside the copied tree: the other template and the shared asset are kept as they are.
    EXPECT_EQ(p->spawn.Get(), Resources::Load<GameObject>("Prefabs/Bullet"));
    EXPECT_EQ(p->note, Resources::Load<TextAsset>("Texts/Note"));

    // Records behind pointers are copied, and their references moved too.
    auto* m = c->GetComponent<Mover>();
    auto* templateStar = t->GetComponent<Mover>()->shape.get();
    auto* star = dynamic_cast<Star*>(m->shape.get());
    ASSERT_NE(star, nullptr);
    // A shared Star would tie the copy to its template, so the record must be an object of its
    // own.
    EXPECT_NE(star, templateStar);
    EXPECT_EQ(star->points, 7);
    EXPECT_EQ(star->owner.Get(), body);
    EXPECT_EQ(m->names.at(-4), "minus four");

    // The template still points into itself.
    auto* tp = t->GetComponent<Probe>();
    // Copying must read the template without changing it, or the next copy would start from wrong
    // references.
    EXPECT_EQ(tp->target.Get(), Child(t, "Body/Eye"));
    EXPECT_EQ(dynamic_cast<Star*>(templateStar)->owner.Get(), Child(t, "Body"));

    // Flags and placement come along.
    EXPECT_FALSE(eye->GetComponent<Probe>()->enabled());
    EXPECT_FALSE(Child(c, "Hidden")->activeSelf());
    EXPECT_TRUE(c->activeInHierarchy());
    ExpectNear(c->transform()->localPosition(), {1, 2, 0});
    ExpectNear(c->transform()->localEulerAngles(), {0, 0, 90});
    // The template cannot be found by name, but its copy is in the world and can be.
    EXPECT_EQ(GameObject::Find("Enemy(Clone)"), c);
}

TEST_F(Templates, TwoCopiesAreTwoObjects) {
    GameObject* t = Enemy();
    ASSERT_NE(t, nullptr);
    GameObject* a = Instantiate(t);
    GameObject* b = Instantiate(t);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(Child(a, "Body"), Child(b, "Body"));
    EXPECT_EQ(a->GetComponent<Probe>()->target.Get(), Child(a, "Body/Eye"));
    EXPECT_EQ(b->GetComponent<Probe>()->target.Get(), Child(b, "Body/Eye"));
    // Changes a plain value and a list in one copy; the other copy and the template must not
    // notice.
    a->GetComponent<Probe>()->value = 99;
    a->GetComponent<Mover>()->keys.push_back(3);
    EXPECT_EQ(b->GetComponent<Probe>()->value, 5);
    EXPECT_EQ(b->GetComponent<Mover>()->keys.size(), 2u);
    EXPECT_EQ(t->GetComponent<Probe>()->value, 5);
    // Enemy, Body, Eye and Hidden make four, and inactive objects count too, so two copies give 8.
    EXPECT_EQ(world().ObjectCount(), 8u);  // two copies of four objects; the template is not counted
    Destroy(a);
    // Destroy takes effect with the frame, so one is run before looking at what is left.
    _w.Step(1);
    // If b had a reference into a's tree, it would now lead to a destroyed object.
    EXPECT_FALSE(b->GetComponent<Probe>()->target == nullptr);
    EXPECT_TRUE(t->IsAlive());
}

TEST_F(Templates, CreationHooksRunInsideInstantiateWithFieldsAlreadySet) {
    GameObject* t = Enemy();
    ASSERT_NE(t, nullptr);
    GameObject* c = Instantiate(t);
    ASSERT_NE(c, nullptr);
    // Inactive objects and disabled components wait; the Eye's probe is disabled, so no OnEnable.
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"Enemy(Clone).Awake", "Enemy(Clone).OnEnable",
                                                   "Body.Awake", "Body.OnEnable", "Eye.Awake"}));
    // The Probe noted its value during Awake. Seeing 5 there means that the fields were copied
    // before any hook ran, so game code can rely on them in Awake.
    EXPECT_EQ(c->GetComponent<Probe>()->valueAtAwake, 5);
    EXPECT_TRUE(c->GetComponent<Probe>()->peerAtAwake);
    EXPECT_TRUE(Child(c, "Body")->GetComponent<Probe>()->peerAtAwake);
    HookLog().clear();
    _w.Step(1);
    // Eye is missing because Start, like OnEnable, waits until the component is enabled.
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"Enemy(Clone).Start", "Body.Start"}));
    EXPECT_EQ(c->GetComponent<Probe>()->updates, 1);
    // An inactive template root gives an inactive copy with no hooks run.
    HookLog().clear();
    // This changes the shared template itself, so copies made from here on start out inactive.
    t->SetActive(false);
    GameObject* quiet = Instantiate(t);
    EXPECT_FALSE(quiet->activeSelf());
    EXPECT_TRUE(HookLog().empty());
    // Switching the copy on runs the held-back hooks inside this call, without waiting for a
    // frame.
    quiet->SetActive(true);
    EXPECT_EQ(HookLog().front(), "Enemy(Clone).Awake");
}

// The template's own placement is local (1, 2, 0) with a turn of 90 and a scale of 2. The parent
// stands at (10, 0, 0), so local and world positions differ by 10 in x and a mix-up of the two
// shows at once.
TEST_F(Templates, PlacementOfCopies) {
    GameObject* t = Enemy();
    ASSERT_NE(t, nullptr);
    GameObject* parent = world().CreateGameObject("Parent");
    parent->transform()->SetPosition({10, 0, 0});

    GameObject* atRoot = Instantiate(t);
    EXPECT_EQ(atRoot->transform()->parent(), nullptr);
    ExpectNear(atRoot->transform()->position(), {1, 2, 0});

    // With just a parent given, the template's placement is read as local: 10 + 1 = 11 in world x.
    GameObject* under = Instantiate(t, parent->transform());
    EXPECT_EQ(under->transform()->parent(), parent->transform());
    ExpectNear(under->transform()->localPosition(), {1, 2, 0});
    ExpectNear(under->transform()->position(), {11, 2, 0});

    // A given position and rotation replace those of the template, the turn of 90 included, but
    // the scale stays.
    GameObject* placed = Instantiate(t, Vector3(5, 5, 0), Quaternion::Identity());
    ExpectNear(placed->transform()->position(), {5, 5, 0});
    ExpectNear(placed->transform()->eulerAngles(), {0, 0, 0});
    ExpectNear(placed->transform()->localScale(), {2, 2, 1});

    GameObject* placedUnder =
        Instantiate(t, Vector3(5, 5, 0), Quaternion::Euler(0, 0, 45), parent->transform());
    EXPECT_EQ(placedUnder->transform()->parent(), parent->transform());
    ExpectNear(placedUnder->transform()->position(), {5, 5, 0});
    // The given position is meant in world space even under a parent, so the local x becomes 5 -
    // 10 = -5.
    ExpectNear(placedUnder->transform()->localPosition(), {-5, 5, 0});
    ExpectNear(placedUnder->transform()->eulerAngles(), {0, 0, 45});

    // A live object keeps its world placement, also when put under another parent.
    GameObject* live = world().CreateGameObject("Live");
    live->transform()->SetPosition({3, 3, 0});
    // The last argument chooses what is kept. With true the world position stays at (3, 3, 0);
    // with false (3, 3, 0) is taken as local, which puts the copy at 10 + 3 = 13 in world x.
    GameObject* kept = Instantiate(live, parent->transform(), true);
    ExpectNear(kept->transform()->position(), {3, 3, 0});
    GameObject* local = Instantiate(live, parent->transform(), false);
    ExpectNear(local->transform()->position(), {13, 3, 0});
    GameObject* same = Instantiate(live);
    ExpectNear(same->transform()->position(), {3, 3, 0});
    EXPECT_EQ(same->name, "Live(Clone)");
}

// The key panelTransform instead of transform makes the object's transform a PanelTransform, and
// copies must keep that kind together with its size. An entry with $template starts from the other
// file, and what stands beside it changes or adds to that.
TEST_F(Templates, NestedTemplatesAndTransformKinds) {
    WriteTemplate("UI/Panel", R"({
        "panelTransform": {"localPosition": {"x": 0, "y": 7, "z": 0}, "size": {"x": 300, "y": 40}},
        "children": [
            {"$template": "Prefabs/Bullet", "name": "Shot", "active": false,
             "transform": {"localPosition": {"x": 4, "y": 0, "z": 0}},
             "components": [{"$type": "Marker"}]},
            {"$template": "Prefabs/Bullet"},
            {"name": "Label", "panelTransform": {"size": {"x": 10, "y": 5}}}
        ]
    })");
    GameObject* panel = Resources::Load<GameObject>("UI/Panel");
    ASSERT_NE(panel, nullptr) << _w.Errors().front();
    auto* pt = dynamic_cast<PanelTransform*>(panel->transform());
    ASSERT_NE(pt, nullptr);
    EXPECT_EQ(pt->size, Vector2(300, 40));
    ExpectNear(pt->localPosition(), {0, 7, 0});
    GameObject* shot = Child(panel, "Shot");
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->isTemplate());
    // The tag and the speed come from the Bullet file; the name, the active flag and the position
    // come from the entry.
    EXPECT_EQ(shot->tag, "Bullet");
    EXPECT_FALSE(shot->activeSelf());
    EXPECT_EQ(shot->GetComponent<Mover>()->speed, 9);
    // Listed components are added to those of the nested template and do not replace them, so
    // Mover and Marker are both there.
    EXPECT_NE(shot->GetComponent<Marker>(), nullptr);
    ExpectNear(shot->transform()->localPosition(), {4, 0, 0});
    // The second entry gives no name and so takes that of its template.
    ASSERT_NE(Child(panel, "Bullet"), nullptr);
    EXPECT_TRUE(Child(panel, "Bullet")->activeSelf());

    // A template may be another template with changes: it keeps its own file's name.
    WriteTemplate("Prefabs/FastBullet", R"({"$template": "Prefabs/Bullet", "tag": "Fast",
                                           "components": [{"$type": "Probe", "value": 2}]})");
    GameObject* fast = Resources::Load<GameObject>("Prefabs/FastBullet");
    ASSERT_NE(fast, nullptr);
    EXPECT_EQ(fast->name, "FastBullet");
    EXPECT_EQ(fast->tag, "Fast");
    EXPECT_EQ(fast->GetComponent<Mover>()->speed, 9);
    EXPECT_EQ(fast->GetComponent<Probe>()->value, 2);
    // The Probe was added to FastBullet alone; the template it starts from must stay as its own
    // file says.
    EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Bullet")->GetComponent<Probe>(), nullptr);

    GameObject* copy = Instantiate(panel);
    auto* copyTransform = dynamic_cast<PanelTransform*>(copy->transform());
    ASSERT_NE(copyTransform, nullptr);
    EXPECT_EQ(copyTransform->size, Vector2(300, 40));
    // The kind of transform is kept for children too, not just for the copied root.
    auto* label = dynamic_cast<PanelTransform*>(Child(copy, "Label")->transform());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->size, Vector2(10, 5));
    EXPECT_EQ(Child(copy, "Shot")->GetComponent<Mover>()->speed, 9);
    EXPECT_TRUE(_w.Errors().empty());
}

// The source here is built in code and lives in the world, so copying does not depend on a
// template file.
TEST_F(Templates, LiveObjectsAndSingleComponentsCopyToo) {
    GameObject* root = world().CreateGameObject("Spawner");
    GameObject* child = world().CreateGameObject("Muzzle", root->transform());
    auto* p = root->AddComponent<Probe>();
    p->value = 4;
    p->target = child;
    p->peer = child->AddComponent<Probe>();
    // Shape is held through a base pointer, so the copy has to be made as the real type, Star, and
    // not as its base.
    child->AddComponent<Mover>()->shape = std::make_unique<Star>();

    GameObject* copy = Instantiate(root);
    auto* cp = copy->GetComponent<Probe>();
    EXPECT_EQ(cp->value, 4);
    EXPECT_EQ(cp->target.Get(), Child(copy, "Muzzle"));
    EXPECT_EQ(cp->peer.Get(), Child(copy, "Muzzle")->GetComponent<Probe>());
    EXPECT_NE(dynamic_cast<Star*>(Child(copy, "Muzzle")->GetComponent<Mover>()->shape.get()), nullptr);

    // The component overload copies the whole object and gives the matching component.
    Probe* second = Instantiate(p);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, p);
    EXPECT_EQ(second->gameObject()->name, "Spawner(Clone)");
    EXPECT_EQ(second->target.Get(), Child(second->gameObject(), "Muzzle"));
    // Starts from the child, so the copied tree is Muzzle alone and the name follows Muzzle, not
    // Spawner.
    Mover* mover = Instantiate(child->GetComponent<Mover>(), Vector3(1, 1, 0), Quaternion::Identity());
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->gameObject()->name, "Muzzle(Clone)");
    ExpectNear(mover->transform()->position(), {1, 1, 0});

    // A copy made under the original itself does not copy itself again.
    GameObject* inside = Instantiate(root, root->transform());
    EXPECT_EQ(inside->transform()->parent(), root->transform());
    // The copy becomes a child of the object being copied. One child, Muzzle, shows that the new
    // copy did not find its way into its own tree, which could otherwise go on without end.
    EXPECT_EQ(inside->transform()->childCount(), 1u);
    // Copying nothing gives nothing. The cast gives the null pointer a type, so that the overload
    // for objects is the one called.
    EXPECT_EQ(Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace engine::test
