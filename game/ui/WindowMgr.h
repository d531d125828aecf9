#pragma once
// The window manager: makes every window once, on first use, from its asset "ui/Win_" + class
// name, keeps it for the rest of the run, places it on its canvas, and opens and closes it.
//
//   WindowMgr::Instance().OpenWindow<ShopWindow>();
//   WindowMgr::Instance().CloseWindow("ShopWindow");
//
// Every open and close is reported to the run trace as a "window" event; the names of the open
// windows are the "windows" part of the trace's final state line.

#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Handle.h"
#include "game/frame/Singleton.h"

namespace fw {
class Transform;
}  // namespace fw

class BaseWindow;
class MaskItemView;

class WindowMgr : public Singleton<WindowMgr> {
  public:
    WindowMgr();
    ~WindowMgr() override;

    std::map<std::string, fw::Handle<BaseWindow>> allList;        // every window made, by name;
                                                                  // empty entry: creation failed
    std::vector<std::string> openList;                            // open windows, in opening order
    std::vector<std::shared_ptr<MaskItemView>> maskItemViewList;  // every mask ever made

    /// The name a window class is addressed by: its class name.
    template <class T>
    static std::string WindowName() {
        return SingletonTypeName(typeid(T));
    }
    /// Registers a window class with the component registry under its class name, so that its
    /// asset's component entry builds it.
    template <class T>
    static void RegisterWindow() {
        fw::ComponentRegistry::Register<T>(WindowName<T>());
    }
    /// Registers the UI components, the UI root and the language text component (idempotent). The
    /// window classes live above this module and are registered by the start-up module
    /// (RegisterWindowClasses in game/boot).
    static void RegisterComponents();

    /// Opens the window of class T (see OpenWindow(name)).
    template <class T>
    void OpenWindow() {
        OpenWindow(WindowName<T>());
    }
    /// Opens the named window, making it first if needed: its group is closed first, it moves in
    /// front of its canvas, and it animates in. Nothing when it is open already; an error line
    /// when it cannot be made.
    void OpenWindow(const std::string& winName);
    /// Closes the window of class T (see CloseWindow(name)).
    template <class T>
    void CloseWindow() {
        CloseWindow(WindowName<T>());
    }
    /// Closes the named window with its close animation; makes it (closed) if it never existed.
    void CloseWindow(const std::string& winName);
    /// Closes, with animation, every open window whose group is `group` (0 included).
    void CloseGroupWindow(int group);
    /// The named window, made (inactive, closed) if it does not exist yet; null when its asset is
    /// missing or carries no window component (remembered: later calls do not retry).
    BaseWindow* GetWindow(const std::string& name);
    /// A free mask placed directly behind `window` on its canvas (a new one when all are in use).
    std::shared_ptr<MaskItemView> GetMaskView(fw::Transform* window);

    /// Loads and copies the window asset (internal step of GetWindow).
    BaseWindow* InstantiateWin(const std::string& winName);
    /// Puts the window on the canvas of its windowType (internal step of GetWindow).
    void WinSetParent(BaseWindow* win);

    /// Does nothing.
    void Init() {}
    /// Forgets every window and mask without closing or destroying them.
    void Clear();

    /// Closes the most recently opened window that a tap outside would close (the Esc key does
    /// this each frame it goes down); false when no open window is closable that way.
    bool CloseTopClosable();

    /// The names of the open windows, in opening order.
    const std::vector<std::string>& OpenWindowNames() const { return openList; }

  private:
    int stateProvider_ = 0;
    int escapeHook_ = 0;  // engine hook id; 0 when made without an engine
};
