/*
 * Checks when a background load finishes and who keeps it alive. A request starts unfinished,
 * completes in a later world step and then holds the same asset as a blocking load. Callers learn
 * of it by polling, by a callback or by waiting in a coroutine, and the tests cover each way. Time
 * moves only through Step, so the frame of completion can be stated exactly.
 */
#include <gtest/gtest.h>

#include "Engine/assets/Resources.h"
#include "Tests/assets/AssetsFixture.h"

namespace engine::test {
namespace {

class AsyncLoads : public AssetsTest {
protected:
    AsyncLoads() {
        WriteTemplate("Prefabs/Bullet", R"({"components": [{"$type": "Mover", "speed": 9}]})");
        Write("Resources/Texts/Note.json", R"({"a": 1})");
    }
};

// Asks for a load when it starts, then its object is destroyed before the load is done.
class Requester : public Component {
public:
    // All three are shared pointers so that the test can hold on to them after the component is
    // destroyed.
    std::shared_ptr<ResourceRequest<GameObject>> request;
    std::shared_ptr<int> calls = std::make_shared<int>(0);
    std::shared_ptr<GameObject*> got = std::make_shared<GameObject*>(nullptr);
    void Start() override {
        request = Resources::LoadAsync<GameObject>("Prefabs/Bullet");
        // The callback captures local copies and not this, because the component is gone when it
        // runs. Through r the request also holds itself, until the callback is dropped.
        auto r = request;
        auto c = calls;
        auto g = got;
        request->OnCompleted([r, c, g] {
            ++*c;
            *g = r->asset();
        });
    }
};

// Awaits a load in a routine and notes the frame it resumed in.
class Awaiter : public Component {
public:
    // Stays at -1 until the coroutine resumes, so the test can tell waiting from resumed.
    int64_t resumedFrame = -1;
    std::shared_ptr<TextAsset> text;
    Routine Wait() {
        auto request = Resources::LoadAsync<TextAsset>("Texts/Note");
        co_await WaitFor(request);
        resumedFrame = world().time().frameCount;
        text = request->asset();
    }
    void Start() override { StartCoroutine(Wait()); }
};

TEST_F(AsyncLoads, ALoadCompletesInALaterFrameWithTheSameAssetAsABlockingLoad) {
    auto request = Resources::LoadAsync<TextAsset>("Texts/Note");
    auto missing = Resources::LoadAsync<TextAsset>("Texts/None");
    auto templ = Resources::LoadAsync<GameObject>("Prefabs/Bullet");
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->asset(), nullptr);
    // The load of a missing file is queued like the others; that it finds nothing shows only on
    // completion.
    EXPECT_EQ(store().pendingLoads(), 3u);
    _w.Step(1);
    EXPECT_TRUE(request->isDone());
    EXPECT_TRUE(missing->isDone());
    EXPECT_TRUE(templ->isDone());
    ASSERT_NE(request->asset(), nullptr);
    EXPECT_EQ(request->asset(), Resources::Load<TextAsset>("Texts/Note"));
    // A missing asset still completes its request, with null as the result, so a waiting caller is
    // not left hanging.
    EXPECT_EQ(missing->asset(), nullptr);
    EXPECT_EQ(templ->asset(), Resources::Load<GameObject>("Prefabs/Bullet"));
    EXPECT_TRUE(templ->asset()->isTemplate());
    EXPECT_EQ(store().pendingLoads(), 0u);
}

TEST_F(AsyncLoads, ALoadAskedForDuringAFrameIsNotDoneInThatFrame) {
    GameObject* go = world().CreateGameObject("Awaiter");
    auto* a = go->AddComponent<Awaiter>();
    _w.Step(1);  // Start runs here and asks for the load
    // The frame in which Start made the request; the coroutine must resume exactly one frame
    // later.
    const int64_t asked = world().time().frameCount;
    EXPECT_EQ(a->resumedFrame, -1);
    _w.Step(1);
    EXPECT_EQ(a->resumedFrame, asked + 1);
    ASSERT_NE(a->text, nullptr);
    EXPECT_EQ(a->text->text, R"({"a": 1})");
}

TEST_F(AsyncLoads, ALoadCompletesAfterItsRequesterWasDestroyed) {
    GameObject* go = world().CreateGameObject("Requester");
    auto* r = go->AddComponent<Requester>();
    _w.Step(1);
    ASSERT_NE(r->request, nullptr);
    // Only the store holds the request once the requester is gone.
    std::weak_ptr<ResourceRequest<GameObject>> request = r->request;
    // Copied before the object is destroyed, because r must not be used afterwards.
    auto calls = r->calls;
    auto got = r->got;
    DestroyImmediate(go);
    EXPECT_EQ(*calls, 0);
    _w.Step(1);
    EXPECT_EQ(*calls, 1);
    EXPECT_EQ(*got, Resources::Load<GameObject>("Prefabs/Bullet"));
    // Once the callback has run, nothing may hold the request any more, not even its own callback.
    EXPECT_TRUE(request.expired());
    // Two more frames show that the callback does not run a second time.
    _w.Step(2);
    EXPECT_EQ(*calls, 1);
}

}  // namespace
}  // namespace engine::test
