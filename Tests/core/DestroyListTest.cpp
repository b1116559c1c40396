// Freeing destroyed objects and components at the end of a frame: the world frees what was
// destroyed (objects, their components, components destroyed on their own) and keeps every
// survivor findable in creation order, however many holes the freed objects leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Tests/core/Probe.h"
#include "Tests/testkit/TestWorld.h"

namespace engine::test {
namespace {

// Counts its own destruction: the end of the frame must free what was destroyed, not keep it.
struct Tag : Component {
    explicit Tag(int* freed = nullptr) : _freed(freed) {}
    ~Tag() override {
        if (_freed) ++*_freed;
    }
    const char* TypeName() const override { return "Tag"; }
    int value = 0;

private:
    int* _freed;
};

std::vector<int> TagValues(World& w) {
    std::vector<int> out;
    for (Tag* t : w.FindObjectsOfType<Tag>(true))
        out.push_back(t->value);
    return out;
}

TEST(DestroyList, SurvivorsStayInCreationOrderThroughManyFreedObjects) {
    TestWorld w;
    int freed = 0;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 300; ++i) {
        GameObject* go = w->CreateGameObject("O" + std::to_string(i));
        go->AddComponent<Tag>(&freed)->value = i;
        objects.push_back(go);
    }
    // Frees over several frames (i = 0, 1, 2 mod 9, a frame each), then i = 3 and 6 mod 9 at
    // once: holes, a close-up of the table, then new slots.
    for (int round = 0; round < 3; ++round) {
        for (int i = round; i < 300; i += 9)
            w->Destroy(objects[static_cast<size_t>(i)]);
        w.Step();
    }
    for (int i = 3; i < 300; i += 9) {
        w->DestroyImmediate(objects[static_cast<size_t>(i)]);
        if (i + 3 < 300) w->DestroyImmediate(objects[static_cast<size_t>(i + 3)]);
    }
    w.Step();
    std::vector<int> expected;
    for (int i = 0; i < 300; ++i)
        if (const int r = i % 9; r == 4 || r == 5 || r == 7 || r == 8) expected.push_back(i);
    EXPECT_EQ(TagValues(w.world()), expected);
    EXPECT_EQ(w->ObjectCount(), expected.size());
    EXPECT_EQ(freed, static_cast<int>(300 - expected.size()));

    // More go after the table was closed up: each is found where it now stands.
    w->Destroy(w->Find("O4"));
    w->Destroy(w->Find("O296"));
    w.Step();
    expected.erase(std::find(expected.begin(), expected.end(), 296));
    expected.erase(expected.begin());
    EXPECT_EQ(TagValues(w.world()), expected);
    EXPECT_EQ(freed, static_cast<int>(300 - expected.size()));

    GameObject* late = w->CreateGameObject("Late");
    late->AddComponent<Tag>()->value = 1000;
    w.Step();
    expected.push_back(1000);
    EXPECT_EQ(TagValues(w.world()), expected);
    EXPECT_EQ(w->Find("Late"), late);
    EXPECT_EQ(w->Find("O5")->GetComponent<Tag>()->value, 5);
}

TEST(DestroyList, AComponentDestroyedAloneLeavesItsObjectWhole) {
    TestWorld w;
    HookLog log;
    GameObject* a = w->CreateGameObject("A");
    auto* first = a->AddComponent<Tag>();
    first->value = 1;
    auto* probe = a->AddComponent<Probe>(&log);
    auto* second = a->AddComponent<Tag>();
    second->value = 2;
    Handle<Probe> probeHandle(probe);
    w.Step();

    w->Destroy(probe);
    w.Step();
    EXPECT_FALSE(probeHandle);
    EXPECT_EQ(a->GetComponent<Probe>(), nullptr);
    ASSERT_EQ(a->GetComponents<Tag>().size(), 2u);
    EXPECT_EQ(a->GetComponents<Tag>()[0]->value, 1);
    EXPECT_EQ(a->GetComponents<Tag>()[1]->value, 2);
    EXPECT_EQ(a->components().size(), 3u);  // the transform and the two tags

    // A component destroyed, then its object, in one frame: both go, once.
    Handle<Tag> tag(first);
    Handle<GameObject> obj(a);
    w->DestroyImmediate(first);
    w->Destroy(a);
    w.Step();
    EXPECT_FALSE(tag);
    EXPECT_FALSE(obj);
    EXPECT_EQ(w->ObjectCount(), 0u);
}

TEST(DestroyList, ObjectsDestroyedInsideHooksAreFreedAfterTheWalk) {
    TestWorld w;
    HookLog log;
    GameObject* parent = w->CreateGameObject("P");
    GameObject* child = w->CreateGameObject("C", parent->transform());
    child->AddComponent<Probe>(&log);
    GameObject* other = w->CreateGameObject("Other");
    other->AddComponent<Tag>()->value = 7;
    w.Step();
    Handle<GameObject> childHandle(child);
    w->Destroy(parent);
    w.Step();
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "C.OnDestroy"), 1);
    EXPECT_EQ(TagValues(w.world()), std::vector<int>{7});
    EXPECT_EQ(w->ObjectCount(), 1u);
}

}  // namespace
}  // namespace engine::test
