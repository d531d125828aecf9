#pragma once
// A small world for the character's tests: the shipped content (the real "Char"), an in-memory
// save, physics and tweens, a floor of 20 x 20 at y = 0 wrapped as the level being played, and a
// frame hook that runs the camera follow and the character's step as the start-up does.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimComponents.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraComponents.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleComponents.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Screenshot.h"
#include "engine/prefs/SqlitePrefs.h"
#include "engine/render/Bitmap.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UISystem.h"
#include "game/frame/ObjectPool.h"
#include "game/frame/Send.h"
#include "game/frame/Singleton.h"
#include "game/levels/SceneMgr.h"
#include "game/levels/SceneView.h"
#include "game/player/CameraMgr.h"
#include "game/player/PlayerMgr.h"
#include "game/player/PlayerView.h"

inline constexpr float kFrame = 1.0f / 60.0f;

class PlayerFixture : public ::testing::Test {
  protected:
    explicit PlayerFixture(const std::string& content = FLATWALK_CONTENT_DIR) : engine(content) {
        engine.SetPrefs(fw::SqlitePrefs::InMemory());
        fw::RegisterPhysicsComponents();
        fw::RegisterAnimComponents();
        fw::RegisterParticleComponents();
        fw::RegisterCameraComponents();
        fw::RegisterRenderComponents();
        fw::UISystem::RegisterComponents();
        engine.Service<fw::PhysicsWorld>();
        engine.Service<fw::TweenManager>();
        // The start-up's per-frame order: the camera follow first, then the character.
        engine.AddHook(fw::FrameStage::Update, [] {
            CameraMgr::Instance().Update();
            PlayerMgr::Instance().OnUpdate();
        });
    }
    ~PlayerFixture() override { SingletonRegistry::DestroyAll(); }

    /// A static box of `size` centred at `center` (world units), under the level object.
    fw::SceneObject* AddBox(const std::string& name, const fw::Vector3& center, const fw::Vector3& size) {
        fw::SceneObject* o = engine.scene().CreateObject(name, level ? level->transform() : nullptr);
        o->transform()->SetPosition(center);
        o->AddComponent<fw::BoxCollider>()->SetSize(size);
        return o;
    }

    /// The level being played: a floor whose top is y = 0.
    void BuildLevel() {
        level = engine.scene().CreateObject("Scene_Test");
        AddBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
        SceneMgr::Instance().curSceneView = std::make_unique<SceneView>(level);
    }

    /// The main camera, as the scene authors it: orthographic size 10, looking along the diagonal.
    fw::Camera* BuildCamera() {
        fw::SceneObject* o = engine.scene().CreateObject("Main Camera");
        o->SetTag("MainCamera");
        o->transform()->SetPosition({-7, 14, -7});
        o->transform()->LookAt({0, 0, 0});
        auto* cam = o->AddComponent<fw::Camera>();
        cam->SetOrthographic(true);
        cam->SetOrthographicSize(10);
        return cam;
    }

    /// Level, pool, character and camera, in the start-up's order.
    void StartGame() {
        BuildLevel();
        ObjectPool::Instance().Init();
        PlayerMgr::Instance().Init();
        camera = BuildCamera();
        CameraMgr::Instance().Init();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    /// Frames until the character rests on the floor after its first physics steps.
    void Settle() { Frames(10); }

    PlayerView& P() { return *PlayerMgr::Instance().player; }
    fw::Transform& T() { return *P().Tran.get(); }
    fw::Rigidbody& Body() { return *P().rigidbody.Get(); }
    fw::Animator& Ani() { return *P().playerAni.Get(); }

    void Drag(fw::Vector2 stick) { Send::SendMsg(SendType::CtrlDrag, {stick}); }

    /// Draws the scene as it stands at `w` x `h` pixels into `file` in the build folder and reads
    /// it back. The engine's screen size stays w x h, so the camera's screen points match the
    /// picture. An invalid bitmap, with a test failure, when it cannot be drawn or read.
    fw::Bitmap Shoot(const std::string& file, int w, int h) {
        const std::string path = (std::filesystem::path(FLATWALK_BINARY_DIR) / file).string();
        if (!fw::SaveScreenshot(engine, path, w, h)) {
            ADD_FAILURE() << "no screenshot " << path;
            return {};
        }
        engine.SetScreenSize({float(w), float(h)});
        fw::Bitmap img = fw::LoadBitmap(path);
        EXPECT_TRUE(img.valid()) << path;
        return img;
    }

    fw::Engine engine;
    fw::SceneObject* level = nullptr;
    fw::Camera* camera = nullptr;
};
