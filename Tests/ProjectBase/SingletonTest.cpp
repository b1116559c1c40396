/*
 * Pins the lifetime rules of the two singleton bases and of the per-frame listener hub built on
 * them. A plain singleton is created at first use and lives as long as the current test world; a
 * component singleton sits on a game object, outlives scene loads and allows one registered
 * instance at a time. Handles are used wherever an object may be destroyed, since they turn false
 * when their target goes, while a raw pointer would dangle.
 */
#include <gtest/gtest.h>

#include "ProjectBase/Mono/MonoController.h"
#include "ProjectBase/base/SingletonBase.h"
#include "ProjectBase/base/SingletonMono.h"
#include "Tests/testkit/TestWorld.h"

namespace game {
namespace {

using engine::test::TestWorld;

// The counter is static and so outlives the worlds; a test that reads it must first set it to 0.
struct Counted : SingletonBase<Counted> {
    Counted() { ++constructed; }
    static inline int constructed = 0;
};

struct Reader : SingletonBase<Reader> {
    // A constructor reading another singleton creates that one first.
    Reader() : seen(&Counted::Instance()) {}
    Counted* seen;
};

// Counted already exists when Reader is built here, so Reader's constructor must receive that same
// object. The message list is compared whole, so any further message logged in this world would
// fail the test.
TEST(SingletonBase, SameObjectAndConstructorRunsOnce) {
    TestWorld w;
    Counted::constructed = 0;
    Counted& a = Counted::Instance();
    Counted& b = Counted::Instance();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(Counted::constructed, 1);
    EXPECT_EQ(Reader::Instance().seen, &a);
    a.CreateTest();
    EXPECT_EQ(w.Messages(), (std::vector<std::string>{"SingletonBase创建成功"}));
}

// The first world ends with its block and takes its singleton along. The second has to construct
// anew, which makes the count 2; an instance that leaked across worlds would leave it at 1.
TEST(SingletonBase, EachWorldStartsFresh) {
    Counted::constructed = 0;
    {
        TestWorld w;
        Counted::Instance();
    }
    {
        TestWorld w;
        Counted::Instance();
    }
    EXPECT_EQ(Counted::constructed, 2);
}

class Clock : public SingletonMono<Clock> {
public:
    static constexpr std::string_view kTypeName = "Clock";
    int tuning = 0;
};

TEST(SingletonMono, InstanceMakesANamedRootObjectThatSurvivesSceneLoads) {
    TestWorld w;
    w->SetBuildList({"A", "B"});
    w->SetSceneLoader([](World&, const std::string&) { return true; });
    Clock* c = Clock::Instance();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->gameObject()->name, "Clock");
    EXPECT_EQ(c->transform()->parent(), nullptr);
    EXPECT_EQ(Clock::Instance(), c);
    Handle<Clock> h(c);
    SceneManager::LoadScene("B");
    w.Step();
    EXPECT_TRUE(h);
    EXPECT_EQ(Clock::Instance(), c);
}

// Adding the component detaches its object from the parent, keeping the world position: (3, 4, 0)
// plus the local (1, 0, 0) is (4, 4, 0). Without the detachment it would be destroyed along with
// Level.
TEST(SingletonMono, OnAChildObjectOnlyItsOwnObjectSurvivesASceneLoad) {
    TestWorld w;
    w->SetBuildList({"A", "B"});
    w->SetSceneLoader([](World&, const std::string&) { return true; });
    GameObject* level = w->CreateGameObject("Level");
    level->transform()->SetPosition({3, 4, 0});
    GameObject* holder = w->CreateGameObject("Holder", level->transform());
    GameObject* sibling = w->CreateGameObject("Sibling", level->transform());
    holder->transform()->SetLocalPosition({1, 0, 0});
    Clock* c = holder->AddComponent<Clock>();
    EXPECT_EQ(holder->transform()->parent(), nullptr);
    EXPECT_EQ(holder->transform()->position(), (Vector3{4, 4, 0}));  // where it stood
    Handle<GameObject> hl(level), hs(sibling);
    Handle<Clock> hc(c);
    SceneManager::LoadScene("B");
    w.Step();
    EXPECT_TRUE(hc);
    EXPECT_FALSE(hl);
    EXPECT_FALSE(hs);
}

TEST(SingletonMono, SecondInSceneLosesItsWholeObjectAtOnce) {
    TestWorld w;
    GameObject* first = w->CreateGameObject("First");
    auto* c1 = first->AddComponent<Clock>();
    GameObject* second = w->CreateGameObject("Second");
    Handle<GameObject> hs(second);
    // The returned pointer is not kept, because the new component and its object are already
    // destroyed when this call returns.
    second->AddComponent<Clock>();
    EXPECT_FALSE(hs);  // not at the end of the frame: now
    EXPECT_EQ(Clock::Instance(), c1);
}

// DestroyInstance clears the registration at once but leaves the object until the frame ends. The
// order matters: were the old clock still registered, the new one would be taken for a duplicate
// and destroyed on arrival.
TEST(SingletonMono, DestroyInstanceThenNewOneInSameFrameIsAccepted) {
    TestWorld w;
    Clock::DestroyInstance();  // nothing registered: nothing happens
    EXPECT_EQ(w->ObjectCount(), 0u);
    auto* c1 = w->CreateGameObject("Old")->AddComponent<Clock>();
    Handle<Clock> old(c1);
    Clock::DestroyInstance();
    EXPECT_TRUE(old);  // its object goes at the end of the frame
    GameObject* fresh = w->CreateGameObject("New");
    Handle<Clock> nc(fresh->AddComponent<Clock>());
    EXPECT_TRUE(nc);
    EXPECT_EQ(Clock::Instance(), nc.Get());
    w.Step();
    EXPECT_FALSE(old);
    EXPECT_TRUE(nc);
}

// Writes its name to a trace it does not own, so the trace must outlive the registration.
struct Listener {
    std::vector<std::string>* trace;
    std::string name;
    void Tick() { trace->push_back(name); }
};

// The hub keeps duplicates, and callbacks compare by receiver and method. A removal takes out one
// match, so two runs per frame become one.
TEST(MonoController, AddedTwiceRunsTwiceAndOneRemovalLeavesOne) {
    TestWorld w;
    std::vector<std::string> trace;
    Listener a{&trace, "a"};
    auto* hub = MonoController::Instance();
    EXPECT_EQ(hub->gameObject()->name, "MonoController");
    hub->AddUpdateListener(Callback<>::Bind(&a, &Listener::Tick));
    hub->AddUpdateListener(Callback<>::Bind(&a, &Listener::Tick));
    w.Step();
    EXPECT_EQ(trace.size(), 2u);
    hub->RemoveUpdateListener(
        Callback<>::Bind(&a, &Listener::Tick));  // a new callback, same receiver and method
    trace.clear();
    w.Step();
    EXPECT_EQ(trace.size(), 1u);
}

// Asks for the removal again on every tick; once the victim is gone, the repeated request must do
// no harm.
struct Remover {
    MonoController* hub;
    Callback<> victim;
    void Tick() { hub->RemoveUpdateListener(victim); }
};

// The remover is added ahead of its victim, so it runs first in the frame. If removal acted at
// once, the trace would be empty after the first step; instead the victim runs that one last time
// and the second step adds nothing.
TEST(MonoController, RemovalDuringDispatchTakesEffectNextFrame) {
    TestWorld w;
    std::vector<std::string> trace;
    auto* hub = MonoController::Instance();
    Listener later{&trace, "later"};
    Remover r{hub, Callback<>::Bind(&later, &Listener::Tick)};
    hub->AddUpdateListener(Callback<>::Bind(&r, &Remover::Tick));
    hub->AddUpdateListener(Callback<>::Bind(&later, &Listener::Tick));
    w.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"later"}));
    w.Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"later"}));
}

}  // namespace
}  // namespace game
