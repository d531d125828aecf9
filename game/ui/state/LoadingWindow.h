#pragma once
// The loading screen: opened on entering the Loading state and closed by the switch to Main in
// the same frame. While open it listens for LoadingProgress (which nothing sends) and shows the
// fraction on its bar "Root/imgProgress".

#include "game/frame/BoxedArgs.h"
#include "game/ui/BaseWindowWrapper.h"

namespace fw {
class Image;
}

class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {
  public:
    fw::Image* imgProgress = nullptr;  // "Root/imgProgress": a filled bar

    void InitCtrl() override;
    void InitMsg() override;
    void ClearMsg() override;
    /// LoadingProgress [float progress, 0..1]: fills the bar.
    void OnLoadingProgress(const BoxedArgs& objs);
};
