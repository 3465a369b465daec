#pragma once
#include <string>
#include <vector>

#include "engine/anim/Anim.h"
#include "engine/audio/Audio.h"
#include "engine/camera/Cameras.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/play/GamePlayPanel.h"
#include "game/play/NewTouchInputs.h"
#include "game/play/PlayerContrtoller.h"
#include "game/sound/NewVolumerControllers.h"
#include "tests/support/GameEngine.h"

namespace rc::test {

// A ball on a floor with its controllers, a camera rig, the panels and an effect player, built
// in code so each test shows the values it depends on. Effects: only the names given get a
// clip, so the count of one-shots on sfx tells whether those names were requested.
struct BallRig {
    GameEngine g;
    Engine& e = *g.engine;
    GameObject* floor = nullptr;
    GameObject* ball = nullptr;
    Rigidbody* rb = nullptr;
    game::NewTouchInputs* touch = nullptr;
    game::PlayerContrtoller* pc = nullptr;
    GameObject* camera = nullptr;
    game::GamePlayPanel* panel = nullptr;
    GameObject* follow = nullptr;
    OrbitalFollow* orbit = nullptr;
    AudioSource* sfx = nullptr;
    AudioSource* rolling = nullptr;
    game::NewVolumerControllers* effects = nullptr;

    explicit BallRig(std::vector<std::string> audible = {}, float cameraYaw = 0) {
        floor = e.CreateObject("Floor");
        floor->transform().SetPosition({0, -0.75f, 0});
        floor->transform().SetLocalScale({40, 0.5f, 40});
        floor->AddComponent<BoxCollider>();

        camera = e.CreateObject("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<Camera>();
        camera->transform().SetEulerAngles({20, cameraYaw, 0});

        GameObject* sound = e.CreateObject("SoundManager");
        sfx = e.CreateObject("SFX", &sound->transform())->AddComponent<AudioSource>();
        rolling = e.CreateObject("Rolling", &sound->transform())->AddComponent<AudioSource>();
        rolling->clip = Clip("rolling", 1.f);
        rolling->loop = true;
        effects = sound->AddComponent<game::NewVolumerControllers>();
        effects->sfx = sfx;
        effects->RollingSource = rolling;
        for (const auto& name : audible) {
            effects->SFX_Names.push_back(name);
            effects->SFX_Clips.push_back(Clip(name, 0.5f));
        }

        ball = e.CreateObject("Player");
        ball->tag = "myball";
        ball->layer = 8;
        rb = ball->AddComponent<Rigidbody>();
        ball->AddComponent<SphereCollider>()->radius = 0.5f;
        touch = ball->AddComponent<game::NewTouchInputs>();
        touch->rb = rb;
        touch->groundLayer = 1;
        touch->dragForce = 3;
        touch->xSens = touch->ySens = 0.25f;
        touch->minXThreshold = 2;
        touch->maxSpeed = 20;
        touch->gravityMultiplier = 10;
        touch->downThreshold = -1;
        touch->downForce = 20;

        follow = e.CreateObject("FollowCam");
        auto* rig = follow->AddComponent<FollowCamera>();
        rig->follow = &ball->transform();
        rig->lookAt = &ball->transform();
        orbit = follow->AddComponent<OrbitalFollow>();
        touch->vCam = rig;

        GameObject* canvas = e.CreateObject("Canvas");
        panel = canvas->AddComponent<game::GamePlayPanel>();
        panel->GamePlay = e.CreateObject("GamePlay", &canvas->transform());
        panel->losePanel = e.CreateObject("LosePanel", &canvas->transform());
        panel->OutofLives = e.CreateObject("OutofLives", &panel->losePanel->transform());
        panel->LevelFailed = e.CreateObject("LevelFailed", &panel->losePanel->transform());
        panel->WinPanel = e.CreateObject("WinPanel", &canvas->transform());
        panel->rb = rb;
        panel->controll = touch;

        pc = ball->AddComponent<game::PlayerContrtoller>();
        pc->rb = rb;
        pc->controll = touch;
        pc->playerCam = rig;
        pc->Life = 3;
        pc->Balls = {e.resources().Load<Prefab>("Balls/Ball0")};
        e.Frame(1.0 / 60);  // Start of everything
    }

    static std::shared_ptr<const AudioClip> Clip(const std::string& name, float seconds) {
        return std::make_shared<AudioClip>(name, 1, std::vector<float>(static_cast<size_t>(seconds * AudioClip::kSampleRate), 0.1f));
    }
    Input& input() { return *e.Service<Input>(); }
    Physics& physics() { return *e.Service<Physics>(); }
    void Frames(int n) { test::Frames(e, n); }
    // A drag of (dx, dy) pixels in the frame after the finger went down.
    void DragOnce(Vec2 d) {
        input().PointerDown(0, {540, 960});
        e.Frame(1.0 / 60);
        input().PointerMove(0, Vec2(540, 960) + d);
        e.Frame(1.0 / 60);
    }
    // Lets the ball rest on the floor.
    void Settle() { Frames(30); }
    // A coin the ball can catch: a trigger tagged "PickUp" on the zone layer.
    GameObject* AddCoin(Vec3 at, GameObject* parent = nullptr) {
        GameObject* coin = e.CreateObject("Coin", parent ? &parent->transform() : nullptr);
        coin->tag = "PickUp";
        coin->layer = 2;
        coin->transform().SetPosition(at);
        coin->AddComponent<BoxCollider>()->isTrigger = true;
        return coin;
    }
    // The finish zone ("WinBar") across the track at z.
    BoxCollider* AddFinish(float z) {
        GameObject* bar = e.CreateObject("Finish");
        bar->tag = "WinBar";
        bar->layer = 2;
        bar->transform().SetPosition({0, 0, z});
        bar->transform().SetLocalScale({6, 3, 0.5f});
        auto* zone = bar->AddComponent<BoxCollider>();
        zone->isTrigger = true;
        return zone;
    }
};

} // namespace rc::test
