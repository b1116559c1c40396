#pragma once
// A game scene in miniature for the rhythm tests: the music clock with a silent song, the path
// generator at the origin and a player, on the headless host, stepped frame by frame.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/audio/AudioClip.h"
#include "Engine/audio/AudioSource.h"
#include "Engine/audio/AudioSystem.h"
#include "Engine/render/SpriteRenderer.h"
#include "Engine/tween/anim/AnimationEventRegistry.h"
#include "Game/AdvancedMusicManager.h"
#include "Game/PlayerControllor.h"
#include "Game/RegisterGame.h"
#include "Path/LineGenerator.h"
#include "Path/Obstacle.h"
#include "ProjectBase/Constants/Constants.h"
#include "ProjectBase/Events/EventsManager.h"
#include "Tests/testkit/TestWorld.h"

namespace game::test {

using engine::test::Booted;
using engine::test::TestWorld;

// The analysis text for beats at `times`.
inline std::string AnalysisJson(const std::vector<float>& times, float tempo = 120) {
    std::ostringstream out;
    out.precision(9);
    out << "{\"tempo\": " << tempo << ", \"beats\": [";
    for (size_t i = 0; i < times.size(); ++i)
        out << (i ? ", " : "") << "{\"time\": " << times[i] << ", \"is_beat\": true}";
    out << "], \"audio_duration\": " << (times.empty() ? 0.0f : times.back()) << "}";
    return out.str();
}

// `count` beats every `interval` seconds from `first`.
inline std::vector<float> EvenBeats(int count, float first, float interval) {
    std::vector<float> t;
    for (int i = 0; i < count; ++i)
        t.push_back(first + interval * static_cast<float>(i));
    return t;
}

// A silent mono clip, made at the output rate so that nothing needs resampling.
inline std::shared_ptr<AudioClip> SilentClip(float seconds) {
    const int rate = 48000;
    return AudioClip::Create("Song", std::vector<float>(static_cast<size_t>(seconds * rate), 0.0f), 1, rate,
                             rate);
}

// The game's component types and animation events, on a world booted over the shipped assets.
inline void RegisterGame(World& world) {
    RegisterGameComponents(world.Get<ComponentRegistry>());
    RegisterGameAnimationEvents(world.Get<AnimationEventRegistry>());
}

struct PlayField {
    // Frames of 1/64 s: exact in binary, so summed frame steps land on the beats exactly.
    explicit PlayField(double frameStep = 1.0 / 64.0) {
        w.host().SetFrameStep(frameStep);
        RegisterGame(w.world());
        GameObject* music = w->CreateGameObject("Music");
        source = music->AddComponent<AudioSource>();
        amm = music->AddComponent<AdvancedMusicManager>();
        gen = w->CreateGameObject("Line")->AddComponent<LineGenerator>();
        player = w->CreateGameObject("Player");
        sprite = player->AddComponent<SpriteRenderer>();
        pc = player->AddComponent<PlayerControllor>();
        EventsManager::Instance().AddEventsListener<int32_t>(
            Constants::UPDATE_SCORE, Callback<int32_t>([this](int32_t s) { scores.push_back(s); }));
        EventsManager::Instance().AddEventsListener<int32_t>(
            Constants::GAMEWIN, Callback<int32_t>([this](int32_t v) { wins.push_back(v); }));
    }

    // Loads the analysis and starts the run the way the game scene's entry does: Init, then a
    // second StartMusic in the same frame.
    void Begin(const std::vector<float>& beats, float songSeconds = -1, float tempo = 120) {
        BeginWithText(AnalysisJson(beats, tempo), songSeconds < 0 ? beats.back() + 2.0f : songSeconds);
    }
    void BeginWithText(std::string text, float songSeconds) {
        source->clip = SilentClip(songSeconds);
        amm->analysisJsonFile = std::make_shared<TextAsset>(TextAsset{"Song", std::move(text)});
        amm->Init();
        amm->StartMusic();
    }

    // The generator's templates as the game scene sets them.
    void UseTemplates() {
        gen->ObstaclePre = LoadTemplate("Prefabs/Obstacle");
        gen->lienPrePoint = LoadTemplate("Prefabs/PointMarker");
    }

    // An obstacle object standing on point `k`, as the generator's template copy would.
    Obstacle* PlaceObstacle(int k) {
        GameObject* go = w->CreateGameObject("Obstacle", gen->transform());
        go->AddComponent<SpriteRenderer>();
        go->transform()->SetPosition(gen->pathPoints.at(static_cast<size_t>(k)));
        gen->obstaclesAtPoint[k] = Handle<GameObject>(go);
        return go->AddComponent<Obstacle>();
    }

    Vector3 point(int k) const { return gen->pathPoints.at(static_cast<size_t>(k)); }
    Vector3 at() const { return player->transform()->position(); }
    bool AtPoint(int k) const { return Vector3::Distance(at(), point(k)) < 1e-4f; }
    double music() const { return amm->currentMusicTime; }

    // Steps until `done` holds; false after `maxFrames`.
    template <class F>
    bool StepUntil(F&& done, int maxFrames = 100000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            w.Step();
        }
        return done();
    }
    bool StepToMusic(double t) {
        return StepUntil([&] { return music() >= t; });
    }

    TestWorld w{engine::test::Booted{}};
    AudioSource* source = nullptr;
    AdvancedMusicManager* amm = nullptr;
    LineGenerator* gen = nullptr;
    GameObject* player = nullptr;
    SpriteRenderer* sprite = nullptr;
    PlayerControllor* pc = nullptr;
    std::vector<int32_t> scores;  // "UpdateScore" values, one per raise
    std::vector<int32_t> wins;    // "GameWinEvent" values
};

}  // namespace game::test
