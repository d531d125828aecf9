/*
 * Copies the first argument of each LoadingProgress message, unclamped, into the fill of the bar
 * found by InitCtrl, listening from InitMsg until ClearMsg, which must name the same object and
 * method to unregister.
 */
#include "game/ui/state/LoadingWindow.h"

#include "engine/ui/Image.h"
#include "game/frame/Send.h"
#include "game/util/Util.h"

void LoadingWindow::InitCtrl() {
    imgProgress = Util::GetChildControl<fw::Image>(gameObject(), "Root/imgProgress");
}

void LoadingWindow::InitMsg() {
    Send::RegisterMsg(SendType::LoadingProgress, BroadcastCallBack(this, &LoadingWindow::OnLoadingProgress));
}

void LoadingWindow::ClearMsg() {
    Send::UnregisterMsg(SendType::LoadingProgress,
                        BroadcastCallBack(this, &LoadingWindow::OnLoadingProgress));
}

void LoadingWindow::OnLoadingProgress(const BoxedArgs& objs) {
    float progress = Unbox<float>(objs, 0);
    if (imgProgress) imgProgress->SetFillAmount(progress);
}
