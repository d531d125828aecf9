#pragma once
// A fresh game UI per test: a temporary content root holding the real UI assets plus the test's
// own window assets, an engine on it, probe windows that record their hooks, and the run trace's
// window events.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UISystem.h"
#include "game/boot/WindowClasses.h"
#include "game/frame/Singleton.h"
#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/WindowMgr.h"

namespace wintest {

/// Every hook of every probe window, as "WinA:OnOpen".
inline std::vector<std::string>& Hooks() {
    static std::vector<std::string> h;
    return h;
}

template <class T>
class Probe : public BaseWindowWrapper<T> {
  public:
    void InitCtrl() override { Rec("InitCtrl"); }
    void OnPreOpen() override { Rec(this->gameObject()->activeSelf() ? "OnPreOpen(active)" : "OnPreOpen"); }
    void OnOpen() override { Rec("OnOpen"); }
    void OnPreClose() override { Rec("OnPreClose"); }
    void OnClose() override {
        Rec("OnClose");
        BaseWindow::OnClose();
    }
    void InitMsg() override { Rec("InitMsg"); }
    void ClearMsg() override { Rec("ClearMsg"); }

  private:
    void Rec(const char* hook) { Hooks().push_back(this->WindowName() + ":" + hook); }
};

class WinA : public Probe<WinA> {};
class WinB : public Probe<WinB> {};
class WinC : public Probe<WinC> {};
class WinD : public Probe<WinD> {};

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        Hooks().clear();
        dir_ = fs::temp_directory_path() /
               ("fw_windows_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const char* sub : {"ui", "Anim", "Atlas"})
            fs::copy(fs::path(FLATWALK_CONTENT_DIR) / sub, dir_ / sub, fs::copy_options::recursive);
        fw::ComponentRegistry::Register<WinA>("WinA");
        fw::ComponentRegistry::Register<WinB>("WinB");
        fw::ComponentRegistry::Register<WinC>("WinC");
        fw::ComponentRegistry::Register<WinD>("WinD");
        RegisterWindowClasses();  // the game's own windows, as the start-up module registers them
        fw::Trace::SetSink([this](const std::string& kind, const nlohmann::json& f) {
            if (kind == "window")
                trace.push_back(f["action"].get<std::string>() + " " + f["name"].get<std::string>());
        });
    }
    void TearDown() override {
        fw::Trace::SetSink(nullptr);
        SingletonRegistry::DestroyAll();
        engine_.reset();
        std::filesystem::remove_all(dir_);
    }

    /// Writes the asset "ui/Win_<cls>" with the given WindowInfo fields and a "Root/Content" panel
    /// (a 200 x 200 image in the middle of the canvas).
    void Asset(const std::string& cls, const nlohmann::json& info, bool withComponent = true) {
        nlohmann::json rt = {
            {"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
        nlohmann::json wi = info;
        wi["type"] = "WindowInfo";
        nlohmann::json comps = nlohmann::json::array({rt, wi});
        if (withComponent) comps.push_back({{"type", cls}});
        nlohmann::json content = {{"name", "Content"},
                                  {"components",
                                   {{{"type", "RectTransform"}, {"sizeDelta", {200, 200}}},
                                    {{"type", "Image"}, {"color", "#FFFFFF"}}}}};
        nlohmann::json node = {
            {"name", "Win_" + cls},
            {"components", comps},
            {"children", {{{"name", "Root"}, {"components", {rt}}, {"children", {content}}}}}};
        std::ofstream(dir_ / "ui" / ("Win_" + cls + ".json")) << node.dump(2);
    }

    /// The engine, made on first use (after the test has written its assets).
    fw::Engine& engine() {
        if (!engine_) {
            engine_ = std::make_unique<fw::Engine>(dir_.string());
        }
        return *engine_;
    }
    WindowMgr& wm() {
        engine();
        return WindowMgr::Instance();
    }
    /// Runs `n` frames of 1/60 s real time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine().Frame(1 / 60.f);
    }
    /// Presses and releases at the centre of the UI element at `path` below the UI root, through
    /// the real hit test (two frames).
    void Tap(const std::string& path) {
        auto p = engine().Service<fw::UISystem>().ScreenCenterOf(path);
        ASSERT_TRUE(p.has_value()) << path;
        engine().input().QueuePointer(fw::PointerEvent::Kind::Down, *p);
        Frames(1);
        engine().input().QueuePointer(fw::PointerEvent::Kind::Up, *p);
        Frames(1);
    }
    /// The hooks recorded since the last call.
    std::vector<std::string> TakeHooks() {
        auto h = Hooks();
        Hooks().clear();
        return h;
    }

    fw::LogCapture log;
    std::vector<std::string> trace;  // "open WinA", "close WinA"

  private:
    std::filesystem::path dir_;
    std::unique_ptr<fw::Engine> engine_;
};

}  // namespace wintest
