/*
 * Makes windows on demand, keeps them by name and tracks which are open. OpenWindow and
 * CloseWindow both go through GetWindow, which looks in allList and otherwise has InstantiateWin
 * copy the asset and WinSetParent put it on a canvas. openList holds the opening order, which the
 * Esc key handling walks backwards and the trace reports. Masks are pooled separately and handed
 * out again once they are marked free.
 */
#include "game/ui/WindowMgr.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/anim/AnimComponents.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UISystem.h"
#include "game/frame/LocalAssetMgr.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/MaskItemView.h"
#include "game/ui/WindowInfo.h"
#include "game/util/LangProxy.h"
#include "game/util/UIRootTwoD.h"

WindowMgr::WindowMgr() {
    // Comes first so that the component types are known before a window asset is copied through
    // this manager.
    RegisterComponents();
    stateProvider_ = fw::Trace::AddStateProvider("windows", [this] { return nlohmann::json(openList); });
    // Without an engine there is no frame loop to hook into; escapeHook_ then stays 0 and the
    // destructor skips the removal.
    if (fw::Engine* e = fw::Engine::TryCurrent()) {
        escapeHook_ = e->AddHook(fw::FrameStage::Update, [this] {
            if (fw::Engine::Current().input().GetKeyDown("escape")) CloseTopClosable();
        });
    }
}

WindowMgr::~WindowMgr() {
    // Both callbacks capture this, so they must be gone before the object is.
    fw::Trace::RemoveStateProvider(stateProvider_);
    if (fw::Engine* e = fw::Engine::TryCurrent(); e && escapeHook_) e->RemoveHook(escapeHook_);
}

bool WindowMgr::CloseTopClosable() {
    // Walks from the newest entry to the oldest and passes over windows that do not allow
    // closeOnEmpty. With A (closable) opened before B (not closable), B is skipped and A is
    // closed.
    for (auto it = openList.rbegin(); it != openList.rend(); ++it) {
        auto found = allList.find(*it);
        if (found == allList.end()) continue;
        BaseWindow* win = found->second.Get();
        WindowInfo* info = win ? win->windowInfo() : nullptr;
        if (!info || !info->closeOnEmpty) continue;
        const std::string name = *it;  // CloseWindow edits openList
        CloseWindow(name);
        return true;
    }
    return false;
}

void WindowMgr::RegisterComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    fw::UISystem::RegisterComponents();
    fw::RegisterAnimComponents();
    fw::ComponentRegistry::Register<WindowInfo>("WindowInfo");
    fw::ComponentRegistry::Register<UIRootTwoD>("UIRootTwoD");
    fw::ComponentRegistry::Register<LangProxy>("LangProxy");
}

// ---- opening and closing

void WindowMgr::OpenWindow(const std::string& name) {
    BaseWindow* win = GetWindow(name);
    if (!win) {
        fw::Log::Error("open window fail window is null " + name);
        return;
    }
    if (win->hasOpen) return;
    // Closing the group runs other windows' code, so the raw pointer is watched through a handle
    // until it is used again.
    fw::Handle<fw::Component> keep(static_cast<fw::Component*>(win));
    WindowInfo* info = win->windowInfo();
    int group = info ? info->group : 0;
    // Group 0 means no group; without this test, opening an ungrouped window would close all the
    // other ungrouped ones.
    if (group != 0) CloseGroupWindow(group);
    if (!keep.Get()) return;  // a closing window's hook destroyed it
    openList.push_back(name);
    // Later siblings are drawn in front, so the window covers what is already on its canvas.
    win->transform()->SetAsLastSibling();
    if (fw::Trace::Enabled()) fw::Trace::Emit("window", {{"action", "open"}, {"name", name}});
    win->DoOpen();
}

void WindowMgr::CloseWindow(const std::string& name) {
    BaseWindow* win = GetWindow(name);
    if (!win) {
        fw::Log::Error("open window fail window is null " + name);
        return;
    }
    if (!win->hasOpen) return;
    // The name leaves the list before DoClose, so code run by the closing already sees this window
    // as not open.
    auto it = std::find(openList.begin(), openList.end(), name);
    if (it != openList.end()) openList.erase(it);
    if (fw::Trace::Enabled()) fw::Trace::Emit("window", {{"action", "close"}, {"name", name}});
    win->DoClose(true);
}

void WindowMgr::CloseGroupWindow(int group) {
    // Works on a copy, so the loop stays valid when a closing window changes openList.
    std::vector<std::string> copy = openList;
    for (const auto& name : copy) {
        auto it = allList.find(name);
        if (it == allList.end()) continue;
        BaseWindow* win = it->second.Get();
        if (!win) continue;
        WindowInfo* info = win->windowInfo();
        if ((info ? info->group : 0) == group) win->CloseWindow();
    }
}

// ---- making windows

BaseWindow* WindowMgr::GetWindow(const std::string& name) {
    auto it = allList.find(name);
    // An entry is returned even when its handle is empty: a window that could not be made gives
    // null here and its asset is not loaded again until Clear() empties the table.
    if (it != allList.end()) return it->second.Get();
    BaseWindow* win = InstantiateWin(name);
    allList[name] = fw::Handle<BaseWindow>(win);
    return win;
}

BaseWindow* WindowMgr::InstantiateWin(const std::string& winName) {
    auto pf = LocalAssetMgr::Instance().Load_UI(winName);
    if (!pf) {
        fw::Log::Error(fmt::format("无法获得窗口{0}资源！", winName));
        return nullptr;
    }
    fw::Engine& e = fw::Engine::Current();
    // The asset is stored active: the window's creation hooks run while the copy is made.
    fw::SceneObject* go = e.resources().Instantiate(pf.get(), e.scene(), nullptr);
    if (!go) {
        fw::Log::Error(fmt::format("无法获得窗口{0}资源！", winName));
        return nullptr;
    }
    go->SetName("Win_" + winName);
    // Hidden right after the copy is made, so the window stays unseen until it is opened.
    go->SetActive(false);
    BaseWindow* win = go->GetComponent<BaseWindow>();
    if (!win) {
        fw::Log::Error("预制上没有挂对应的脚本:" + winName);
        return nullptr;
    }
    WinSetParent(win);
    return win;
}

void WindowMgr::WinSetParent(BaseWindow* win) {
    UIRootTwoD* root = UIRootTwoD::Instance();
    // The first window to be placed creates the UI root if the scene has none yet.
    if (!root) root = UIRootTwoD::Create();
    WindowInfo* info = win->windowInfo();
    WindowType type = info ? info->windowType : WindowType::Normal;
    fw::Canvas* canvas = nullptr;
    switch (type) {
        case WindowType::Normal:
            canvas = root->normalCanvas.Get();
            break;
        case WindowType::Modal:
            canvas = root->modalCanvas.Get();
            break;
        case WindowType::Tips:
            canvas = root->tipCanvas.Get();
            break;
        case WindowType::System:
            canvas = root->systemCanvas.Get();
            break;
        // Possible because WindowInfo keeps numbers outside the names, for example a windowType of
        // 7.
        default:
            return;  // not a canvas: the window stays where it was made
    }
    if (canvas) win->transform()->SetParent(canvas->transform(), false);
}

std::shared_ptr<MaskItemView> WindowMgr::GetMaskView(fw::Transform* window) {
    std::shared_ptr<MaskItemView> view;
    // A mask qualifies only if it is free and its scene object still exists; a destroyed one stays
    // in the list but is passed over.
    for (auto& m : maskItemViewList)
        if (m->State == UIMaskState::None && m->ItemGO()) {
            view = m;
            break;
        }
    if (!view) {
        auto pf = LocalAssetMgr::Instance().Load_UIPrefab("WindowMask");
        fw::Engine& e = fw::Engine::Current();
        fw::SceneObject* go = pf ? e.resources().Instantiate(pf.get(), e.scene(), nullptr) : nullptr;
        // With no mask asset the caller gets null and must do without a mask.
        if (!go) return nullptr;
        view = std::make_shared<MaskItemView>(go);
        maskItemViewList.push_back(view);
    }
    // Marks the mask as in use, so the next call cannot hand out the same one until ClearData
    // frees it.
    view->SetData(window);
    return view;
}

void WindowMgr::Clear() {
    allList.clear();
    openList.clear();
    maskItemViewList.clear();
}
