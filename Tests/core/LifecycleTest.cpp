/*
 * Pins down when component hooks run, how destroyed objects leave the world, what a scene change
 * keeps and which objects lookups return. The tests build a TestWorld, make objects in it and,
 * where frames matter, advance it by explicit Step calls. Probes that share one HookLog put their
 * hooks in a single list, so an exact comparison catches missing, extra and misplaced calls alike.
 * Where an object may be gone by the time of the check, the test holds a Handle to it, which can
 * still be asked whether its target is alive.
 */
#include <gtest/gtest.h>

#include "Tests/core/Probe.h"
#include "Tests/testkit/TestWorld.h"

namespace engine::test {
namespace {

using Lines = std::vector<std::string>;

// AddComponent itself runs Awake and OnEnable, so both lines are there before any step. The first
// step adds Start and then Update, and the second adds Update alone.
TEST(Lifecycle, CreationHooksRunInsideAddAndStartBeforeFirstUpdate) {
    TestWorld w;
    HookLog log;
    GameObject* a = w->CreateGameObject("A");
    a->AddComponent<Probe>(&log);
    EXPECT_EQ(log.lines, (Lines{"A.Awake", "A.OnEnable"}));
    w.Step();
    EXPECT_EQ(log.lines, (Lines{"A.Awake", "A.OnEnable", "A.Start", "A.Update"}));
    w.Step();
    EXPECT_EQ(log.lines.back(), "A.Update");
    // The last line alone would not show a second Start that ran ahead of the Update, so the whole
    // log is counted.
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "A.Start"), 1);
}

TEST(Lifecycle, InactiveObjectDefersAwakeUntilActivated) {
    TestWorld w;
    HookLog log;
    GameObject* a = w->CreateGameObject("A");
    // This has to come before AddComponent: on an active object the add itself would run Awake and
    // OnEnable, and nothing would be left to defer.
    a->SetActive(false);
    auto* p = a->AddComponent<Probe>(&log);
    w.Step(2);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(p->updates, 0);
    a->SetActive(true);
    // Activation runs the deferred hooks inside SetActive, without waiting for a step; Start and
    // Update still belong to the next frame.
    EXPECT_EQ(log.lines, (Lines{"A.Awake", "A.OnEnable"}));
    w.Step();
    EXPECT_EQ(p->updates, 1);
}

TEST(Lifecycle, DeactivatingParentDisablesChildrenAndReactivatingDoesNotRestart) {
    TestWorld w;
    HookLog log;
    GameObject* parent = w->CreateGameObject("P");
    GameObject* child = w->CreateGameObject("C", parent->transform());
    // With updates left out, the log holds only changes of state and can be compared exactly
    // below.
    child->AddComponent<Probe>(&log)->recordUpdates = false;
    w.Step();
    log.lines.clear();
    parent->SetActive(false);
    // The parent's switch reaches the child only through the hierarchy: the child's own flag stays
    // true, which is why reactivating the parent is enough to bring it back.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    w.Step();
    // The step after reactivation would log a second Start if there were one; Awake is not
    // repeated either.
    EXPECT_EQ(log.lines, (Lines{"C.OnDisable", "C.OnEnable"}));
}

// The count goes to 1, stays there for three disabled frames and reaches 2 in the first frame
// after enabling.
TEST(Lifecycle, DisabledComponentGetsNoUpdate) {
    TestWorld w;
    auto* p = w->CreateGameObject("A")->AddComponent<Probe>();
    w.Step();
    p->SetEnabled(false);
    w.Step(3);
    EXPECT_EQ(p->updates, 1);
    p->SetEnabled(true);
    w.Step();
    EXPECT_EQ(p->updates, 2);
}

// Components switched off between being made and their first frame wait, frame after frame,
// until they are switched on again: then they start in the next frame, once, whichever way
// they were switched and however long they waited, while others that still wait keep waiting.
TEST(Lifecycle, ComponentSwitchedOffBeforeItsFirstFrameStartsOnceWhenSwitchedOn) {
    // The last way turns the component's own flag off and on again while its object is inactive,
    // so activating the object is then the only switch left to start it.
    enum class Way { Component, Object, Parent, EnabledWhileInactive };
    for (Way way : {Way::Component, Way::Object, Way::Parent, Way::EnabledWhileInactive}) {
        // One frame covers a start put off once; six cover one that has to be put off again in
        // frame after frame.
        for (int waited : {1, 6}) {
            SCOPED_TRACE(testing::Message() << "way " << static_cast<int>(way) << ", waited " << waited);
            TestWorld w;
            HookLog log;
            GameObject* parent = w->CreateGameObject("P");
            GameObject* a = w->CreateGameObject("A", parent->transform());
            auto* pa = a->AddComponent<Probe>(&log);
            // This second waiting component stays disabled while A starts, to show that A's start
            // neither starts it too nor drops it from those waiting.
            auto* still = w->CreateGameObject("Still")->AddComponent<Probe>(&log);
            still->SetEnabled(false);
            switch (way) {
                case Way::Component:
                    pa->SetEnabled(false);
                    break;
                case Way::Object:
                    a->SetActive(false);
                    break;
                case Way::Parent:
                    parent->SetActive(false);
                    break;
                case Way::EnabledWhileInactive:
                    pa->SetEnabled(false);
                    a->SetActive(false);
                    pa->SetEnabled(true);
                    break;
            }
            w.Step(waited);
            EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "A.Start"), 0);
            switch (way) {
                case Way::Component:
                    pa->SetEnabled(true);
                    break;
                case Way::Object:
                case Way::EnabledWhileInactive:
                    a->SetActive(true);
                    break;
                case Way::Parent:
                    parent->SetActive(true);
                    break;
            }
            w.Step();
            EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "A.Start"), 1);
            EXPECT_EQ(pa->updates, 1);
            w.Step(2);
            EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "A.Start"), 1);
            // One update in the frame it started plus two more steps gives 3, so no frame is
            // missed or doubled after the late start.
            EXPECT_EQ(pa->updates, 3);
            EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "Still.Start"), 0);
            still->SetEnabled(true);
            w.Step();
            EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "Still.Start"), 1);
        }
    }
}

// Destroy only marks the object, so it still lives through the coming frame: Start runs in that
// step, and OnDisable and OnDestroy follow at its end. Update runs as well but is kept out of the
// log.
TEST(Destruction, EndOfFrameDestroyKeepsObjectAliveUntilFrameEnds) {
    TestWorld w;
    HookLog log;
    GameObject* a = w->CreateGameObject("A");
    Handle<GameObject> h(a);
    a->AddComponent<Probe>(&log)->recordUpdates = false;
    Destroy(a);
    EXPECT_TRUE(h);
    w.Step();
    EXPECT_FALSE(h);
    EXPECT_EQ(log.lines, (Lines{"A.Awake", "A.OnEnable", "A.Start", "A.OnDisable", "A.OnDestroy"}));
}

// The hooks come in two passes over the subtree, parent first in each: everything is disabled
// before anything is destroyed. The handle to the child's probe tests false as soon as
// DestroyImmediate returns, and name lookup no longer finds the child.
TEST(Destruction, ImmediateDestroyRunsDisabledThenDestroyedHooksForTheSubtree) {
    TestWorld w;
    HookLog log;
    GameObject* a = w->CreateGameObject("A");
    GameObject* b = w->CreateGameObject("B", a->transform());
    a->AddComponent<Probe>(&log);
    auto* pb = b->AddComponent<Probe>(&log);
    Handle<Probe> hb(pb);
    log.lines.clear();
    DestroyImmediate(a);
    EXPECT_FALSE(hb);
    EXPECT_EQ(log.lines, (Lines{"A.OnDisable", "B.OnDisable", "A.OnDestroy", "B.OnDestroy"}));
    EXPECT_EQ(w->Find("B"), nullptr);
    w.Step();  // memory is released at the frame's end; nothing may touch it
}

// After 0.4 s the 0.5 s delay is still running; another 0.2 s makes 0.6 s and passes it.
TEST(Destruction, DestroyWithDelayWaitsScaledTime) {
    TestWorld w;
    Handle<GameObject> h(w->CreateGameObject("A"));
    Destroy(h.Get(), 0.5f);
    w.StepSeconds(0.4);
    EXPECT_TRUE(h);
    w.StepSeconds(0.2);
    EXPECT_FALSE(h);
}

// Destroys its object while its own Update is still on the call stack, in the middle of the
// world's walk over components.
class SelfDestroyer : public Component {
public:
    void Update() override { DestroyImmediate(gameObject()); }
};

TEST(Destruction, ImmediateDestroyOfSelfDuringUpdateIsSafe) {
    TestWorld w;
    Handle<GameObject> a(w->CreateGameObject("A"));
    a->AddComponent<SelfDestroyer>();
    // Made after the destroyer, so its turn comes once the other has gone; exactly one update
    // shows that the removal made the walk neither skip it nor visit it twice.
    auto* later = w->CreateGameObject("B")->AddComponent<Probe>();
    w.Step();
    EXPECT_FALSE(a);
    EXPECT_EQ(later->updates, 1);
}

TEST(Destruction, ComponentAddedToDestroyedObjectIsDead) {
    TestWorld w;
    GameObject* a = w->CreateGameObject("A");
    DestroyImmediate(a);
    // No step has run since the destroy, so the object's memory is still there to call into. The
    // new component goes straight into a handle, which must test false from the start.
    Handle<Probe> p(a->AddComponent<Probe>());
    EXPECT_FALSE(p);
}

TEST(Scenes, LoadReplacesSceneAndKeepsSurvivors) {
    TestWorld w;
    HookLog log;
    int loads = 0;
    w->SetBuildList({"First", "Second"});
    // The loader stands in for real scene content: it counts its calls and makes one object named
    // after the scene, so a lookup by name tells which scene is loaded.
    w->SetSceneLoader([&](World& world, const std::string& name) {
        ++loads;
        world.CreateGameObject("Made in " + name);
        return true;
    });
    ASSERT_TRUE(w->LoadSceneNow("First"));
    GameObject* keep = w->CreateGameObject("Keep");
    DontDestroyOnLoad(keep);
    GameObject* gone = w->CreateGameObject("Gone");
    gone->AddComponent<Probe>(&log);
    Handle<GameObject> hk(keep), hg(gone);
    // The argument is an index into the build list counted from 0, so 1 means "Second". The call
    // only accepts the request; the switch happens in the step below.
    EXPECT_TRUE(SceneManager::LoadScene(1));
    EXPECT_TRUE(hg);  // replaced at the end of the frame
    w.Step();
    EXPECT_TRUE(hk);
    EXPECT_FALSE(hg);
    EXPECT_NE(w->Find("Made in Second"), nullptr);
    EXPECT_EQ(w->Find("Made in First"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    // The object that was not kept goes through its normal destruction hooks, with OnDestroy last.
    EXPECT_EQ(log.lines.back(), "Gone.OnDestroy");
    EXPECT_EQ(loads, 2);
}

// A name that is not in the list and an index beyond its single entry are both refused by the call
// itself, with one error each, hence two.
TEST(Scenes, UnknownSceneIsRefusedWithAnError) {
    TestWorld w;
    w->SetBuildList({"Only"});
    EXPECT_FALSE(SceneManager::LoadScene("Missing"));
    EXPECT_FALSE(SceneManager::LoadScene(3));
    EXPECT_EQ(w.Errors().size(), 2u);
}

// The tree is A > B > C with only C inactive, so a search that returns C has included inactive
// objects.
TEST(Lookups, FindByNameTagAndTypeSkipInactiveUnlessAsked) {
    TestWorld w;
    GameObject* a = w->CreateGameObject("A");
    a->tag = "MainCanvas";
    GameObject* b = w->CreateGameObject("B", a->transform());
    auto* pb = b->AddComponent<Probe>();
    GameObject* c = w->CreateGameObject("C", b->transform());
    auto* pc = c->AddComponent<Probe>();
    c->SetActive(false);
    EXPECT_EQ(GameObject::Find("B"), b);
    EXPECT_EQ(GameObject::Find("C"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("MainCanvas"), a);
    EXPECT_EQ(FindObjectOfType<Probe>(), pb);
    EXPECT_EQ(FindObjectsOfType<Probe>(true).size(), 2u);
    EXPECT_EQ(a->GetComponentsInChildren<Probe>(), (std::vector<Probe*>{pb}));
    EXPECT_EQ(a->GetComponentsInChildren<Probe>(true), (std::vector<Probe*>{pb, pc}));
    // A transform's Find follows a path from its own children and does reach inactive ones: "B/C"
    // leads to C, while "C" alone fails because C is not a direct child of A.
    EXPECT_EQ(a->transform()->Find("B/C"), c->transform());
    EXPECT_EQ(a->transform()->Find("C"), nullptr);
}

// Templates are hidden more deeply than inactive objects: even the type search that includes
// inactive ones does not return the probe, and stepping the world does not update it.
TEST(Lookups, TemplateObjectsAreNeverFoundOrUpdated) {
    TestWorld w;
    GameObject* t = w->CreateTemplateObject("Tpl");
    auto* p = t->AddComponent<Probe>();
    w.Step();
    EXPECT_EQ(GameObject::Find("Tpl"), nullptr);
    EXPECT_EQ(FindObjectOfType<Probe>(true), nullptr);
    EXPECT_EQ(p->updates, 0);
}

// The handle outlives the world its object was in. The second world makes an object of its own,
// which could take the same place, and the old handle must not come to life through it.
TEST(Handles, StaleHandleFromEarlierWorldTestsFalse) {
    Handle<GameObject> h;
    {
        TestWorld w;
        h = w->CreateGameObject("A");
        EXPECT_TRUE(h);
    }
    EXPECT_FALSE(h);
    TestWorld w2;
    w2->CreateGameObject("B");
    EXPECT_FALSE(h);
}

}  // namespace
}  // namespace engine::test
