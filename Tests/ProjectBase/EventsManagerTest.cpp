/*
 * Pins the rules of the event bus: listeners are kept under an exact name with one argument type,
 * run in order of registration, and are called before EventTrigger returns. The tests register
 * callbacks that append to a log, raise events and compare what was logged. The bus is a
 * singleton, which the fixture reaches through Instance() once its TestWorld exists.
 */
#include <gtest/gtest.h>

#include "ProjectBase/Constants/Constants.h"
#include "ProjectBase/Events/EventsManager.h"
#include "Tests/testkit/TestWorld.h"

namespace game {
namespace {

using engine::test::TestWorld;

// Callbacks from cb() are bound to this object's address, so a Rec must stay in place while
// registered. Two cb() calls on one Rec compare equal, which is how RemoveListener finds a
// registration from a freshly made callback.
struct Rec {
    std::vector<std::pair<std::string, int>>* calls;
    std::string name;
    void On(int v) { calls->push_back({name, v}); }
    Callback<int> cb() { return Callback<int>::Bind(this, &Rec::On); }
};

struct BusFixture : ::testing::Test {
    // Members are built in order of declaration, so the world is up before Instance() is called on
    // the next line.
    TestWorld w;
    EventsManager& bus = EventsManager::Instance();
    std::vector<std::pair<std::string, int>> calls;
    Rec a{&calls, "A"}, b{&calls, "B"};
    using Calls = std::vector<std::pair<std::string, int>>;
};

TEST_F(BusFixture, OrderOfRegistrationAndExactNames) {
    bus.AddEventsListener<int>(Constants::UPDATE_SCORE, a.cb());
    // One listener goes in through the constant and one through the literal; both hear the raise
    // of 7 only if the two spell the same name.
    bus.AddEventsListener<int>("UpdateScore", b.cb());
    bus.EventTrigger<int>("updatescore", 1);
    bus.EventTrigger<int>("NoSuchEvent", 1);
    EXPECT_TRUE(calls.empty());
    bus.EventTrigger<int>("UpdateScore", 7);
    EXPECT_EQ(calls, (Calls{{"A", 7}, {"B", 7}}));
}

TEST_F(BusFixture, MultiplicityAndRemovalOfTheMostRecentEqual) {
    bus.AddEventsListener<int>("E", a.cb());
    bus.AddEventsListener<int>("E", a.cb());
    bus.EventTrigger<int>("E", 1);
    EXPECT_EQ(calls.size(), 2u);
    // One call takes off one registration: two become one here, and the next removal leaves none.
    bus.RemoveListener<int>("E", a.cb());
    calls.clear();
    bus.EventTrigger<int>("E", 2);
    EXPECT_EQ(calls, (Calls{{"A", 2}}));
    bus.RemoveListener<int>("E", a.cb());
    bus.RemoveListener<int>("E", a.cb());  // not registered any more: nothing
    calls.clear();
    bus.EventTrigger<int>("E", 3);
    EXPECT_TRUE(calls.empty());
    bus.AddEventsListener<int>("E", b.cb());
    bus.EventTrigger<int>("E", 4);
    EXPECT_EQ(calls, (Calls{{"B", 4}}));
}

// Registered ahead of its victim, so the removal happens while the raise still has the victim to
// call.
struct RemoverDuringRaise {
    EventsManager* bus;
    Callback<int> victim;
    void On(int) { bus->RemoveListener<int>("E", victim); }
};

TEST_F(BusFixture, RemovalDuringRaiseAffectsOnlyTheNextRaise) {
    RemoverDuringRaise r{&bus, b.cb()};
    bus.AddEventsListener<int>("E", Callback<int>::Bind(&r, &RemoverDuringRaise::On));
    bus.AddEventsListener<int>("E", b.cb());
    bus.EventTrigger<int>("E", 1);
    // A raise serves the listeners it started with, so B still gets 1. The second raise no longer
    // finds B and the log stays as it was.
    EXPECT_EQ(calls, (Calls{{"B", 1}}));
    bus.EventTrigger<int>("E", 2);
    EXPECT_EQ(calls, (Calls{{"B", 1}}));
}

TEST_F(BusFixture, ClearForgetsEverything) {
    bus.AddEventsListener<int>("E", a.cb());
    bus.EventClear();
    bus.EventTrigger<int>("E", 1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(BusFixture, TypeMismatchIsAnErrorNamingTheEventAndCallsNothing) {
    bus.AddEventsListener<int>("E", a.cb());
    int floatCalls = 0;
    bus.AddEventsListener<float>("E", Callback<float>([&](float) { ++floatCalls; }));
    bus.EventTrigger<float>("E", 1.5f);
    bus.RemoveListener<float>("E", Callback<float>([](float) {}));
    EXPECT_EQ(floatCalls, 0);
    EXPECT_TRUE(calls.empty());
    // The first listener fixed "E" to int. Adding, raising and removing with float are each
    // refused with one error, making three, and the int listener still receives 5 afterwards.
    ASSERT_EQ(w.Errors().size(), 3u);
    EXPECT_NE(w.Errors()[0].find("\"E\""), std::string::npos);
    bus.EventTrigger<int>("E", 5);
    EXPECT_EQ(calls, (Calls{{"A", 5}}));
}

TEST_F(BusFixture, NestedRaiseIsDispatchedAtOnce) {
    std::vector<std::string> order;
    bus.AddEventsListener<int>("Outer", Callback<int>([&](int) {
                                   order.push_back("outer-begin");
                                   bus.EventTrigger<int>("Inner", 0);
                                   order.push_back("outer-end");
                               }));
    bus.AddEventsListener<int>("Inner", Callback<int>([&](int) { order.push_back("inner"); }));
    bus.EventTrigger<int>("Outer", 0);
    // A bus that queued nested raises would put "inner" last.
    EXPECT_EQ(order, (std::vector<std::string>{"outer-begin", "inner", "outer-end"}));
}

}  // namespace
}  // namespace game
