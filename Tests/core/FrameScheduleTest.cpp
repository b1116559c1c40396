// The frame's schedule: services run in their phases whatever order they came in, around the
// components' hooks and the routines, and a service made in the middle of a frame neither runs
// twice nor hides another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/core/Service.h"
#include "Tests/testkit/TestWorld.h"

namespace engine::test {
namespace {

using Trace = std::vector<std::string>;

// A service that writes "Name.Step" for each frame step it is called for. N tells the types
// apart, so that one world can hold several.
template <int N>
struct Recorder : Service {
    Trace* trace = nullptr;
    std::string name;
    void Rec(const char* step) {
        if (trace) trace->push_back(name + "." + step);
    }
    void OnFixedStep(World&) override { Rec("FixedStep"); }
    void OnPreUpdate(World&) override { Rec("PreUpdate"); }
    void OnLateUpdate(World&) override { Rec("LateUpdate"); }
    void OnRender(World&) override { Rec("Render"); }
    void OnEndFrame(World&) override { Rec("EndFrame"); }
};

// The component's hooks and a routine waiting for the next frame, in the same trace.
class Actor : public Component {
public:
    Trace* trace = nullptr;
    std::function<void()> onUpdate;
    void Start() override {
        trace->push_back("Start");
        StartCoroutine(Waits());
    }
    void FixedUpdate() override { trace->push_back("FixedUpdate"); }
    void Update() override {
        trace->push_back("Update");
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
    Routine Waits() {
        for (;;) {
            co_await NextFrame{};
            trace->push_back("Routine");
        }
    }
};

struct Schedule : ::testing::Test {
    Schedule() {
        // One physics step in each frame.
        w.host().SetFrameStep(0.125);
        w->time().fixedDeltaTime = 0.125;
    }
    template <int N>
    Recorder<N>& Add(FramePhase phase, std::string name) {
        auto& r = w->Add<Recorder<N>>(phase);
        r.trace = &trace;
        r.name = std::move(name);
        return r;
    }
    template <int N>
    Recorder<N>& Touch(std::string name) {
        auto& r = w->Get<Recorder<N>>();
        r.trace = &trace;
        r.name = std::move(name);
        return r;
    }
    Actor& Spawn() {
        auto* a = w->CreateGameObject("A")->AddComponent<Actor>();
        a->trace = &trace;
        return *a;
    }
    // The lines of `trace` that end in ".step", in order.
    Trace Step(const std::string& step) const {
        Trace out;
        for (const auto& line : trace)
            if (line.size() > step.size() && line.ends_with("." + step)) out.push_back(line);
        return out;
    }
    TestWorld w;
    Trace trace;
};

TEST_F(Schedule, OneFrameRunsThePhasesInOrderAroundTheHooksAndRoutines) {
    // Added out of order on purpose; two in the render phase keep the order they came in.
    Add<6>(FramePhase::Render, "Render");
    Add<5>(FramePhase::Audio, "Audio");
    Add<7>(FramePhase::Render, "Overlay");
    Add<2>(FramePhase::GameHooks, "Hooks");
    Add<4>(FramePhase::Tweens, "Tweens");
    Add<1>(FramePhase::Physics, "Physics");
    Add<3>(FramePhase::Routines, "Routines");
    Add<0>(FramePhase::Input, "Input");
    Touch<8>("Touched");  // made on first touch: after every phase
    Spawn();
    w.Step();  // starts the actor and its routine
    trace.clear();
    w.Step();

    const Trace order = {"Input", "Physics", "Hooks",   "Routines", "Tweens",
                         "Audio", "Render",  "Overlay", "Touched"};
    auto each = [&](const std::string& step) {
        Trace out;
        for (const auto& s : order)
            out.push_back(s + "." + step);
        return out;
    };
    Trace expected = {"FixedUpdate"};
    for (const char* step : {"FixedStep", "PreUpdate"})
        for (auto& line : each(step))
            expected.push_back(line);
    expected.push_back("Update");
    expected.push_back("Routine");
    for (const char* step : {"LateUpdate", "Render", "EndFrame"})
        for (auto& line : each(step))
            expected.push_back(line);
    EXPECT_EQ(trace, expected);
    EXPECT_TRUE(w->lateServices().empty());
}

TEST_F(Schedule, MovingAServiceIntoAPhaseOutsideAFrameTakesEffectAtOnce) {
    Touch<8>("Touched");
    Add<6>(FramePhase::Render, "Render");
    EXPECT_EQ(w->PhaseOf<Recorder<8>>(), std::nullopt);
    w->Add<Recorder<8>>(FramePhase::Input);
    EXPECT_EQ(w->PhaseOf<Recorder<8>>(), FramePhase::Input);
    w.Step();
    EXPECT_EQ(Step("Render"), (Trace{"Touched.Render", "Render.Render"}));
}

TEST_F(Schedule, AServiceMadeMidFrameRunsOnceInThatFrameThenInItsPhase) {
    Add<1>(FramePhase::Physics, "Physics");
    Add<6>(FramePhase::Render, "Render");
    Actor& a = Spawn();
    w.Step();
    a.onUpdate = [&] {
        // Both land behind the services the frame is walking, so none of those runs twice.
        Add<0>(FramePhase::Input, "Input");
        Touch<8>("Touched");
    };
    trace.clear();
    w.Step();
    EXPECT_EQ(Step("PreUpdate"), (Trace{"Physics.PreUpdate", "Render.PreUpdate"}));
    EXPECT_EQ(Step("LateUpdate"),
              (Trace{"Physics.LateUpdate", "Render.LateUpdate", "Input.LateUpdate", "Touched.LateUpdate"}));
    ASSERT_EQ(w->lateServices().size(), 1u) << "only the one made on first touch is late";
    EXPECT_EQ(w->lateServices()[0], typeid(Recorder<8>).name());

    trace.clear();
    w.Step();
    EXPECT_EQ(Step("PreUpdate"),
              (Trace{"Input.PreUpdate", "Physics.PreUpdate", "Render.PreUpdate", "Touched.PreUpdate"}));
}

}  // namespace
}  // namespace engine::test
