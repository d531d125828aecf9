#pragma once
// The typed base between BaseWindow and a concrete window class T:
//
//   class ShopWindow : public BaseWindowWrapper<ShopWindow> { ... };
//   ShopWindow::Instance()->Refresh();
//
// Instance() returns the window of class T, asking the window manager for it (and so creating it,
// inactive and closed) the first time or whenever the cached one is gone. It never opens it.

#include "engine/scene/Handle.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/WindowMgr.h"

template <class T>
class BaseWindowWrapper : public BaseWindow {
  public:
    /// The window of class T; null when its asset is missing or carries no T.
    static T* Instance() {
        if (T* t = instance_.Get()) return t;
        T* t = dynamic_cast<T*>(WindowMgr::Instance().GetWindow(WindowMgr::WindowName<T>()));
        instance_ = fw::Handle<T>(t);
        return t;
    }

  private:
    static inline fw::Handle<T> instance_;
};
