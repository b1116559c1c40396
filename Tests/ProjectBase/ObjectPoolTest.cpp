/*
 * Exercises ObjectPool on a small asset folder written for each test: objects are asked for by
 * path, parked under a kind name and asked for again, and the scene hierarchy shows where they
 * went. The kind is the last part of the path, so a copy of Fx/Spark is parked as Spark, below a
 * holder "Spark obj" under the pool's root. A request that finds a parked object answers inside
 * GetObj; one that has to load answers in a later frame, unless its fourth argument is false. The
 * list filled by the callbacks tells the two apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/assets/ResourceStore.h"
#include "ProjectBase/ObjectPool/ObjectPool.h"
#include "Tests/ProjectBase/PersistentFolder.h"
#include "Tests/testkit/TestWorld.h"

namespace game {
namespace {

using engine::test::TestWorld;
using testing_support::TempFolder;

// The asset folder is declared before the world and so outlives it: the world is torn down while
// its templates are still there.
struct PoolFixture : ::testing::Test {
    TempFolder assets;
    TestWorld w;
    ObjectPool* pool = nullptr;
    std::vector<GameObject*> got;  // what the callbacks delivered, in order

    PoolFixture() {
        // The template is scaled and placed, so that reuse can be told from a fresh copy.
        assets.Write("Resources/Fx/Spark.template.json",
                     R"({"transform": {"localPosition": {"x": 1, "y": 2, "z": 0},
                                       "localScale": {"x": 2, "y": 2, "z": 2}},
                         "children": [{"name": "Glow"}]})");
        // The template gives no name, so the "Ball" that a copy carries comes from the path.
        assets.Write("Resources/Ball.template.json", "{}");
        w->Get<ResourceStore>().SetRoot(assets.path());
        w->SetBuildList({"First", "Second"});
        w->SetSceneLoader([](World&, const std::string&) { return true; });
        pool = &ObjectPool::Instance();
    }
    ObjectPool::ObjCallback Collect() {
        // A null delivery is recorded as well, which separates a request answered with nothing
        // from one not yet answered.
        return [this](GameObject* go) { got.push_back(go); };
    }
    // Asks for an object and runs frames until it has come.
    GameObject* Get(const std::string& path, Transform* parent = nullptr) {
        // The loop ends on a new delivery, so a parked object costs no frame. Null means either
        // that null was delivered or that nothing came within five frames.
        size_t before = got.size();
        pool->GetObj(path, Collect(), parent);
        for (int i = 0; i < 5 && got.size() == before; ++i)
            w.Step();
        return got.size() > before ? got.back() : nullptr;
    }
    // Reads the pool's own handle, which gives null once a scene load has destroyed the root and
    // until the pool makes another.
    GameObject* Root() const { return pool->objPool.Get(); }
};

TEST_F(PoolFixture, FirstRequestLoadsAKindNamedCopyAndParkingReturnsTheSameObject) {
    ASSERT_NE(Root(), nullptr);
    EXPECT_EQ(Root()->name, "GameObject Pool");
    EXPECT_EQ(Root()->transform()->parent(), nullptr);

    pool->GetObj("Fx/Spark", Collect());
    EXPECT_TRUE(got.empty());  // loaded over frames
    w.Step(2);
    ASSERT_EQ(got.size(), 1u);
    GameObject* spark = got[0];
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->name, "Spark");
    EXPECT_FALSE(spark->isTemplate());
    EXPECT_EQ(spark->transform()->localScale(), Vector3(2, 2, 2));

    // Moves the object away from the template's (1, 2, 0), so that the position check at the end
    // can tell a kept place from a reset one.
    spark->transform()->SetPosition({5, 6, 0});
    pool->TStoreObj(spark->name, spark);
    EXPECT_FALSE(spark->activeSelf());
    Transform* holder = spark->transform()->parent();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->gameObject()->name, "Spark obj");
    EXPECT_EQ(holder->parent(), Root()->transform());

    got.clear();
    pool->GetObj("Fx/Spark", Collect());
    ASSERT_EQ(got.size(), 1u);  // at once, before GetObj returned
    EXPECT_EQ(got[0], spark);
    EXPECT_TRUE(spark->activeInHierarchy());
    EXPECT_EQ(spark->transform()->parent(), nullptr);
    // Reuse sets the scale to 1, not back to the template's 2, while the position is left alone.
    EXPECT_EQ(spark->transform()->localScale(), Vector3::One());
    EXPECT_EQ(spark->transform()->position(), Vector3(5, 6, 0));  // where it was parked
}

TEST_F(PoolFixture, BlockingRequestDeliversBeforeReturningAndAPathWithoutFolderIsItsOwnKind) {
    GameObject* parent = w->CreateGameObject("Parent");
    pool->GetObj("Ball", Collect(), parent->transform(), false);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_NE(got[0], nullptr);
    EXPECT_EQ(got[0]->name, "Ball");
    EXPECT_EQ(got[0]->transform()->parent(), parent->transform());
    EXPECT_EQ(ObjectPool::KindName("Ball"), "Ball");
    // Folders are dropped from the kind, so two paths that end in the same name share one kind.
    EXPECT_EQ(ObjectPool::KindName("A/B/C"), "C");
}

TEST_F(PoolFixture, ParkedFirstComesOutFirstAndAnEmptyKindLoadsAgain) {
    GameObject* a = Get("Fx/Spark");
    GameObject* b = Get("Fx/Spark");
    ASSERT_TRUE(a && b && a != b);
    pool->TStoreObj("Spark", a);
    pool->TStoreObj("Spark", b);
    // If this second parking counted, the third request below would hand out a while its first
    // taker still has it.
    pool->TStoreObj("Spark", a);  // parked twice, handed out once
    EXPECT_EQ(Get("Fx/Spark"), a);
    EXPECT_EQ(Get("Fx/Spark"), b);
    GameObject* c = Get("Fx/Spark");  // the kind is empty: a new copy, in a later frame
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
}

TEST_F(PoolFixture, ObjectParkedUnderAnotherNameIsNotFoundByThePath) {
    GameObject* a = Get("Fx/Spark");
    // The name passed in decides the kind, even though the object itself is called Spark.
    pool->TStoreObj("Sparkle", a);
    EXPECT_EQ(a->transform()->parent()->gameObject()->name, "Sparkle obj");
    GameObject* b = Get("Fx/Spark");
    EXPECT_NE(b, a);
    EXPECT_FALSE(a->activeSelf());  // still parked
}

TEST_F(PoolFixture, ClearForgetsKindsButLeavesEveryObjectWhereItIs) {
    GameObject* a = Get("Fx/Spark");
    GameObject* b = Get("Fx/Spark");
    pool->TStoreObj("Spark", a);
    Handle<GameObject> firstHolder(a->transform()->parent()->gameObject());
    pool->Clear();
    EXPECT_TRUE(pool->pool.empty());
    // A destroy put off to the end of the frame would show after this step, so the checks below
    // prove that Clear destroyed nothing.
    w.Step();
    ASSERT_TRUE(a->IsAlive());
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(a->transform()->parent()->gameObject(), firstHolder.Get());

    EXPECT_NE(Get("Fx/Spark"), a);  // forgotten: a fresh copy
    // The old holder is still in the scene but no longer known to the pool, so parking makes a
    // second "Spark obj" beside it; holders are not looked up by name.
    pool->TStoreObj("Spark", b);
    Transform* root = Root()->transform();
    ASSERT_EQ(root->childCount(), 2u);
    EXPECT_EQ(root->GetChild(0)->gameObject()->name, "Spark obj");
    EXPECT_EQ(root->GetChild(1)->gameObject()->name, "Spark obj");
    EXPECT_EQ(b->transform()->parent(), root->GetChild(1));
}

TEST_F(PoolFixture, AfterASceneLoadANewRootIsMadeAndTheDeadKindsAreDropped) {
    GameObject* a = Get("Fx/Spark");
    Handle<GameObject> parked(a);
    Handle<GameObject> oldRoot(Root());
    pool->TStoreObj("Spark", a);
    SceneManager::LoadScene("Second");
    w.Step();
    ASSERT_FALSE(parked);
    ASSERT_FALSE(oldRoot);

    // Parking first: the object goes under a new holder below a new root, not into the dead kind.
    GameObject* made = w->CreateGameObject("Spark");
    pool->TStoreObj("Spark", made);
    ASSERT_NE(Root(), nullptr);
    EXPECT_FALSE(pool->objPool == oldRoot);
    EXPECT_EQ(made->transform()->parent()->parent(), Root()->transform());
    EXPECT_EQ(Get("Fx/Spark"), made);

    SceneManager::LoadScene("First");
    w.Step();
    // This time the request comes before any parking: it must drop the kind whose objects died
    // with the scene and then load a copy.
    GameObject* fresh = Get("Fx/Spark");  // not the dead one
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsAlive());
    EXPECT_TRUE(pool->pool.empty());
    pool->TStoreObj("Spark", fresh);
    ASSERT_NE(Root(), nullptr);
    EXPECT_EQ(fresh->transform()->parent()->parent(), Root()->transform());
    EXPECT_EQ(Get("Fx/Spark"), fresh);

    // An object destroyed by its user while parked is skipped, not handed out.
    GameObject* b = Get("Fx/Spark");
    pool->TStoreObj("Spark", fresh);
    pool->TStoreObj("Spark", b);
    // The destroyed object was parked first and would be next in line, so the request has to step
    // over it to reach b.
    DestroyImmediate(fresh);
    EXPECT_EQ(Get("Fx/Spark"), b);
}

// The callback still runs once per request, with null, both for the blocking form and for the one
// that loads over frames.
TEST_F(PoolFixture, AMissingTemplateDeliversNothing) {
    pool->GetObj("Fx/None", Collect(), nullptr, false);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], nullptr);
    pool->GetObj("Fx/None", Collect());
    w.Step(3);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], nullptr);
    // Parking null is ignored; not even an empty kind is left behind.
    pool->TStoreObj("None", nullptr);
    EXPECT_TRUE(pool->pool.empty());
}

}  // namespace
}  // namespace game
