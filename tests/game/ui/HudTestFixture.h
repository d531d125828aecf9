#pragma once
// A fresh game UI on the shipped content for the in-level display's tests: an engine with an
// in-memory save, the object pool, the HUD opened through the window manager, and a recorder of
// the stick messages the HUD sends.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/prefs/SqlitePrefs.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/boot/GameBoot.h"
#include "game/frame/LocalSave.h"
#include "game/frame/ObjectPool.h"
#include "game/frame/RefDataMgr.h"
#include "game/frame/SaveKeys.h"
#include "game/frame/Send.h"
#include "game/frame/Singleton.h"
#include "game/levels/GuildMgr.h"
#include "game/ui/WindowMgr.h"
#include "game/ui/main/MainWindow.h"
#include "game/ui/shop/CurrencyMgr.h"

namespace hudtest {

/// One stick message as the player manager receives it.
struct CtrlMsg {
    SendType type;
    fw::Vector2 dir;
};

inline std::string Describe(const std::vector<CtrlMsg>& msgs) {
    std::string s;
    for (const auto& m : msgs)
        s += ToString(m.type) + "(" + std::to_string(m.dir.x) + "," + std::to_string(m.dir.y) + ") ";
    return s;
}

class HudTest : public ::testing::Test {
  protected:
    static constexpr const char* kWin = "NormalPanel/Win_MainWindow";

    void SetUp() override {
        engine_ = std::make_unique<fw::Engine>(FLATWALK_CONTENT_DIR);
        engine_->SetPrefs(fw::SqlitePrefs::InMemory());
        GameBoot::RegisterComponents();  // the HUD's content holds the joystick and 3D parts
        RefDataMgr::Instance().InitBasic();
        ObjectPool::Instance().Init();
        for (SendType t : {SendType::CtrlDown, SendType::CtrlDrag, SendType::CtrlUp}) {
            Send::RegisterMsg(
                t, BroadcastCallBack::Bind(this, static_cast<uintptr_t>(t), [this, t](const BoxedArgs& a) {
                    ctrl.push_back({t, Unbox<fw::Vector2>(a, 0)});
                }));
        }
    }
    void TearDown() override {
        SingletonRegistry::DestroyAll();
        engine_.reset();
    }

    fw::Engine& engine() { return *engine_; }
    /// Opens the HUD (made on first use) and runs one frame so the UI is laid out.
    MainWindow* Open() {
        WindowMgr::Instance().OpenWindow<MainWindow>();
        Frames(1);
        return MainWindow::Instance();
    }
    void Close() { WindowMgr::Instance().CloseWindow<MainWindow>(); }
    /// Runs `n` frames of 1/60 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->Frame(1 / 60.f);
    }
    /// Screen pixels of the centre of the element at `path` below the HUD window.
    fw::Vector2 Center(const std::string& path) {
        auto p = engine_->Service<fw::UISystem>().ScreenCenterOf(std::string(kWin) + "/" + path);
        EXPECT_TRUE(p.has_value()) << path;
        return p.value_or(fw::Vector2());
    }
    /// Where the stick rests (screen pixels): its root's pivot.
    fw::Vector2 StickRest() {
        fw::Vector3 p = MainWindow::Instance()->transform()->Find("Root/Joystick")->position();
        return {p.x, p.y};
    }
    /// The knob's travel radius in canvas units (the ring's half width).
    float StickRadius() {
        auto* bg = MainWindow::Instance()
                       ->transform()
                       ->Find("Root/Joystick/BG")
                       ->gameObject()
                       ->GetComponent<fw::RectTransform>();
        return bg->size().x * 0.5f;
    }
    void Pointer(fw::PointerEvent::Kind kind, fw::Vector2 p) {
        engine_->input().QueuePointer(kind, p);
        Frames(1);
    }
    void Tap(const std::string& path) {
        fw::Vector2 p = Center(path);
        Pointer(fw::PointerEvent::Kind::Down, p);
        Pointer(fw::PointerEvent::Kind::Up, p);
    }
    void Key(const std::string& name, bool down) { engine_->input().QueueKey(name, down); }
    /// Sets the coin balance in the store and announces it as the coin manager does.
    void SetGold(int gold) { CurrencyMgr::Instance().SetGold(gold); }
    /// The guide as a player who finished it finds it: saved, and read by the guide manager.
    void FinishGuide() {
        LocalSave::SetBool(SaveKey::Guild, true);
        GuildMgr::Instance().InitGuild();
    }

    fw::LogCapture log;
    std::vector<CtrlMsg> ctrl;  // every CtrlDown / CtrlDrag / CtrlUp, in order

  private:
    std::unique_ptr<fw::Engine> engine_;
};

}  // namespace hudtest
