/*
 * Exercises routines on components: how they start, wait, resume, nest and end. Their bodies
 * append lines to a trace, and the tests step the world and compare the trace after chosen frames.
 * StartCoroutine runs the body at once up to its first unmet wait, and later parts run inside
 * Step. The world's routine count covers what a trace cannot show, namely that a finished or
 * stopped routine has really been removed.
 */
#include <gtest/gtest.h>

#include "Engine/core/AsyncOperation.h"
#include "Tests/core/Probe.h"
#include "Tests/testkit/TestWorld.h"

namespace engine::test {
namespace {

class Runner : public Component {
public:
    std::vector<std::string> trace;
    // Waits n times, so it needs n steps after the start to reach "done": with n = 2, "step0"
    // comes at the start, "step1" in the first step and "done" in the second.
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            trace.push_back("step" + std::to_string(i));
            co_await NextFrame{};
        }
        trace.push_back("done");
    }
    Routine Seconds(double s) {
        trace.push_back("begin");
        co_await WaitForSeconds{s};
        trace.push_back("t=" + std::to_string(Time::time()));
        co_await WaitForSeconds{s};
        trace.push_back("t=" + std::to_string(Time::time()));
    }
    Routine Until(const bool* flag) {
        // The lambda holds the pointer, not the value, so it sees later changes; the bool must
        // live as long as the wait does.
        co_await WaitUntil{[flag] { return *flag; }};
        trace.push_back("flag");
    }
    Routine Fixed() {
        co_await NextFixedStep{};
        // The frame number goes into the line so that a test can tell in which frame the routine
        // resumed, not merely that it did.
        trace.push_back("fixed@" + std::to_string(Time::frameCount()));
    }
    Routine Async(std::shared_ptr<AsyncOperation> op) {
        co_await WaitFor(op);
        trace.push_back("loaded@" + std::to_string(Time::frameCount()));
    }
};

struct RoutineFixture : ::testing::Test {
    RoutineFixture() {
        // 0.125 is a power of two, so sums of frames are exact and times can be compared as text.
        w.host().SetFrameStep(0.125);
        go = w->CreateGameObject("R");
        r = go->AddComponent<Runner>();
    }
    TestWorld w;
    GameObject* go;
    Runner* r;
};

TEST_F(RoutineFixture, FirstStepRunsInsideStartThenOneStepPerFrame) {
    r->StartCoroutine(r->Frames(2));
    EXPECT_EQ(r->trace, (std::vector<std::string>{"step0"}));
    w.Step();
    EXPECT_EQ(r->trace.back(), "step1");
    w.Step();
    EXPECT_EQ(r->trace.back(), "done");
    EXPECT_EQ(w->routines().Count(), 0u);
}

TEST_F(RoutineFixture, TimeWaitsCarryOvershootIntoTheNextWait) {
    // Frames of 0.125 s; waits of 0.3 s end at frames landing on 0.375 and then 0.625 (0.3 + 0.3 = 0.6).
    r->StartCoroutine(r->Seconds(0.3));
    w.Step(10);
    ASSERT_EQ(r->trace.size(), 3u);
    EXPECT_EQ(r->trace[1], "t=0.375000");
    // The second wait counts from 0.3, when the first was due, and not from 0.375, when it was
    // noticed. Counted from 0.375 it would be due at 0.675 and end in the frame at 0.75.
    EXPECT_EQ(r->trace[2], "t=0.625000");
}

// Twenty frames at scale 0 add no scaled time, so only "begin" is traced. Two frames at scale 1
// then add exactly 0.25, which shows that a wait ends when its time is reached, not only when it
// is passed.
TEST_F(RoutineFixture, ScaledWaitStandsStillAtTimeScaleZero) {
    r->StartCoroutine(r->Seconds(0.25));
    Time::SetTimeScale(0);
    w.Step(20);
    EXPECT_EQ(r->trace.size(), 1u);
    Time::SetTimeScale(1);
    w.Step(2);
    EXPECT_EQ(r->trace.size(), 2u);
}

TEST_F(RoutineFixture, PredicateWaitAndStop) {
    bool flag = false;
    Coroutine c = r->StartCoroutine(r->Until(&flag));
    w.Step(3);
    EXPECT_TRUE(r->trace.empty());
    r->StopCoroutine(c);
    // Set only after the stop, so a routine still waiting would see it in the next step and write
    // a line.
    flag = true;
    w.Step();
    EXPECT_TRUE(r->trace.empty());
    r->StartCoroutine(r->Until(&flag));
    EXPECT_EQ(r->trace, (std::vector<std::string>{"flag"}));  // already true: goes on at once
}

// Deactivation removes both routines at once, without a step, and the object has to be active
// again before a new one is started. After destruction the count is read once a further step has
// run.
TEST_F(RoutineFixture, RoutinesEndWithDeactivationAndDestruction) {
    r->StartCoroutine(r->Frames(100));
    r->StartCoroutine(r->Frames(100));
    go->SetActive(false);
    EXPECT_EQ(w->routines().Count(), 0u);
    go->SetActive(true);
    r->StartCoroutine(r->Frames(100));
    w.Step();
    DestroyImmediate(go);
    w.Step();
    EXPECT_EQ(w->routines().Count(), 0u);
}

TEST_F(RoutineFixture, StopAllOnlyStopsOwnRoutines) {
    auto* other = w->CreateGameObject("O")->AddComponent<Runner>();
    r->StartCoroutine(r->Frames(10));
    other->StartCoroutine(other->Frames(10));
    r->StopAllCoroutines();
    // The one left belongs to the other component; stopping goes by owner and does not clear the
    // whole world.
    EXPECT_EQ(w->routines().Count(), 1u);
}

TEST_F(RoutineFixture, PhysicsStepWaitResumesAfterNextStep) {
    w.host().SetFrameStep(0.01);  // two frames per 0.02 s step
    r->StartCoroutine(r->Fixed());
    // The first frame gathers only 0.01 s, too little for a physics step. The second makes it 0.02
    // s, the step runs and the routine resumes in that same frame, number 2.
    w.Step(1);
    EXPECT_TRUE(r->trace.empty());
    w.Step(1);
    EXPECT_EQ(r->trace, (std::vector<std::string>{"fixed@2"}));
}

TEST_F(RoutineFixture, AsyncOperationCompletesInALaterFrame) {
    auto op = std::make_shared<AsyncOperation>();
    r->StartCoroutine(r->Async(op));
    w.Step(2);
    // Called between frames 2 and 3. The line says 3, so Complete does not resume the routine
    // itself; the next step does.
    op->Complete();
    w.Step();
    EXPECT_EQ(r->trace, (std::vector<std::string>{"loaded@3"}));
}

// The count tells the two halves apart: 1 means the routine ran on after stopping itself but did
// not come back from its second wait, which would make it 2.
class SelfStopper : public Component {
public:
    int after = 0;
    Routine Body() {
        co_await NextFrame{};
        StopAllCoroutines();
        ++after;  // runs on until the next wait
        co_await NextFrame{};
        ++after;
    }
};

TEST(Routines, RoutineThatStopsItselfEndsAtItsNextWait) {
    TestWorld w;
    auto* s = w->CreateGameObject("S")->AddComponent<SelfStopper>();
    s->StartCoroutine(s->Body());
    w.Step(3);
    EXPECT_EQ(s->after, 1);
    EXPECT_EQ(w->routines().Count(), 0u);
}

// Destroys its owner from inside the running routine. The body may run on to its next wait, but
// coming back from that wait fails the test.
class OwnerKiller : public Component {
public:
    Routine Body() {
        co_await NextFrame{};
        DestroyImmediate(gameObject());
        co_await NextFrame{};
        ADD_FAILURE() << "resumed after its owner died";
    }
};

TEST(Routines, RoutineThatDestroysItsOwnerIsNeverResumed) {
    TestWorld w;
    auto* k = w->CreateGameObject("K")->AddComponent<OwnerKiller>();
    k->StartCoroutine(k->Body());
    // Several frames, so the check also covers those after the one in which the owner was
    // destroyed.
    w.Step(4);
    EXPECT_EQ(w->routines().Count(), 0u);
}

// Routines that await routines. The trace lives outside the component, so that it outlasts an
// owner destroyed mid-run; a child's guard writes when the child's frame goes away.
class Nester : public Component {
public:
    explicit Nester(std::vector<std::string>* trace = nullptr) : _trace(trace) {}
    // Needed before a routine starts if the constructor was given no trace, since the bodies and
    // the guard write through the pointer directly.
    void Use(std::vector<std::string>* trace) { _trace = trace; }

    // The destructor runs whether the body finishes or its frame is destroyed at a wait. A "gone"
    // line with no "ends" line before it therefore means the routine was cut short.
    struct Guard {
        std::vector<std::string>* trace;
        std::string name;
        ~Guard() { trace->push_back(name + " gone"); }
    };
    // The name is taken by value and so lives in the routine's own frame across its waits. With 0
    // frames the body never waits.
    Routine Child(std::string name, int frames) {
        Guard guard{_trace, name};
        for (int i = 0; i < frames; ++i) {
            _trace->push_back(name + std::to_string(i));
            co_await NextFrame{};
        }
        _trace->push_back(name + " ends");
    }
    // Puts a level between the parent and the grandchild, so that a finished child has to hand
    // control up twice.
    Routine Middle() {
        _trace->push_back("middle");
        co_await Child("grandchild", 1);
        _trace->push_back("middle again");
    }
    Routine Parent(int childFrames) {
        _trace->push_back("parent");
        co_await Child("child", childFrames);
        _trace->push_back("parent again");
        co_await Middle();
        _trace->push_back("parent waits");
        co_await NextFrame{};
        _trace->push_back("parent ends");
    }

private:
    std::vector<std::string>* _trace;
};

struct NestedRoutines : ::testing::Test {
    NestedRoutines() {
        go = w->CreateGameObject("N");
        n = go->AddComponent<Nester>();
        n->Use(&trace);
    }
    // What was traced since the last call.
    std::vector<std::string> Since() {
        // Copies only the lines from the last seen position on, then moves that position to the
        // end, so each check deals with its own steps alone.
        std::vector<std::string> out(trace.begin() + static_cast<std::ptrdiff_t>(seen), trace.end());
        seen = trace.size();
        return out;
    }
    using Trace = std::vector<std::string>;
    Trace trace;  // before the world, so it outlives the routines the world ends when it goes
    TestWorld w;
    GameObject* go;
    Nester* n;
    size_t seen = 0;
};

TEST_F(NestedRoutines, AChildStartsAtOnceAndItsParentGoesOnInTheStepTheChildEnds) {
    n->StartCoroutine(n->Parent(2));
    EXPECT_EQ(Since(), (Trace{"parent", "child0"}));
    w.Step();
    EXPECT_EQ(Since(), (Trace{"child1"}));
    w.Step();
    // The child's end, the parent's next lines and the grandchild's first step: one step.
    EXPECT_EQ(Since(), (Trace{"child ends", "child gone", "parent again", "middle", "grandchild0"}));
    EXPECT_EQ(w->routines().Count(), 1u);  // one routine, however deep
    w.Step();
    // The grandchild has a single wait, so this step ends it. Control then climbs through the
    // middle routine to the parent, which goes on to a wait of its own, all in one step.
    EXPECT_EQ(Since(), (Trace{"grandchild ends", "grandchild gone", "middle again", "parent waits"}));
    w.Step();
    EXPECT_EQ(Since(), (Trace{"parent ends"}));
    EXPECT_EQ(w->routines().Count(), 0u);
}

// No step is taken here: the child's end and the parent's next lines all run inside
// StartCoroutine, as far as the grandchild's first wait.
TEST_F(NestedRoutines, AChildThatNeverWaitsHandsBackAtOnce) {
    n->StartCoroutine(n->Parent(0));
    EXPECT_EQ(Since(),
              (Trace{"parent", "child ends", "child gone", "parent again", "middle", "grandchild0"}));
}

TEST_F(NestedRoutines, StoppingTheParentEndsTheChildItAwaits) {
    Coroutine c = n->StartCoroutine(n->Parent(100));
    w.Step(3);
    // Drops the child's lines so far, so that the next check sees only what the stop causes.
    Since();
    n->StopCoroutine(c);
    // The child's frame is destroyed inside StopCoroutine, before any step, and "child ends" is
    // absent because its body was cut off at a wait.
    EXPECT_EQ(Since(), (Trace{"child gone"}));
    w.Step(3);
    EXPECT_TRUE(Since().empty());
    EXPECT_EQ(w->routines().Count(), 0u);
}

// Same outcome through the owner's death: the guard still writes, which works because the trace
// belongs to the fixture and not to the destroyed component.
TEST_F(NestedRoutines, ADestroyedOwnerEndsParentAndChild) {
    n->StartCoroutine(n->Parent(100));
    w.Step(2);
    Since();
    DestroyImmediate(go);
    w.Step(3);
    EXPECT_EQ(Since(), (Trace{"child gone"}));
    EXPECT_EQ(w->routines().Count(), 0u);
}

TEST_F(NestedRoutines, AChildsTimeWaitHoldsItsParent) {
    w.host().SetFrameStep(0.125);
    struct Timed : Component {
        std::vector<std::string>* trace = nullptr;
        Routine Wait() {
            co_await WaitForSeconds{0.3};
            trace->push_back("waited");
        }
        Routine Body() {
            co_await Wait();
            trace->push_back("t=" + std::to_string(Time::time()));
        }
    };
    auto* t = go->AddComponent<Timed>();
    t->trace = &trace;
    t->StartCoroutine(t->Body());
    // Two frames reach 0.25 s, short of the 0.3 s wait. The third reaches 0.375 s, where the child
    // ends and the parent goes on in the same frame.
    w.Step(2);
    EXPECT_TRUE(Since().empty());
    w.Step(1);
    EXPECT_EQ(Since(), (Trace{"waited", "t=0.375000"}));
}

}  // namespace
}  // namespace engine::test
