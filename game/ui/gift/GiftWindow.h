#pragma once
// The gift offer, opened when the character takes a gift box. It draws, in this order, the
// version v (0 free, 1 for a video), the kind (coins while double speed runs, else Speed or Gold)
// and the coin amount (10..29 free, 60..99 for a video), and shows one of its two take buttons:
//
//   free  (btnGet)    Speed: DoubleSpeedOn [30.0]    Gold: ShowFlyEffect [5], the coins added
//   video (btnADGet)  Speed: DoubleSpeedOn [120.0]   Gold: ShowFlyEffect [15], the coins added
//
// btnClose declines. A video reward arrives 0.1 s after the video (the ad facade) and pays the
// offer of the opening that asked for it, once: a window closed or reopened meanwhile pays
// nothing. A video that is not ready shows "Please wait, AD not ready" and leaves the window open.

#include "game/ui/BaseWindowWrapper.h"
#include "game/ui/gift/GiftType.h"

namespace fw {
class Button;
class Image;
class Text;
}  // namespace fw

class GiftWindow : public BaseWindowWrapper<GiftWindow> {
  public:
    /// Seconds of double speed of the free and of the video offer.
    static constexpr float kFreeSpeedSeconds = 30.0f;
    static constexpr float kVideoSpeedSeconds = 120.0f;
    /// Coins flying in for the free and the video coin offer.
    static constexpr int kFreeFlyCoins = 5;
    static constexpr int kVideoFlyCoins = 15;

    fw::Text* txtGold = nullptr;      // "Root/bg/txtCoin": the coin amount (Gold)
    fw::Text* txtSpeed = nullptr;     // "Root/bg/txtSpeed": the speed offer text (Speed)
    fw::Button* btnClose = nullptr;   // "Root/bg/btnClose": decline
    fw::Button* btnADGet = nullptr;   // "Root/bg/btnADSkip": the large version for a video
    fw::Button* btnGet = nullptr;     // "Root/bg/btnGet": the small version, free
    fw::Image* imgIcon = nullptr;     // "Root/bg/icon": the offer's picture
    GiftType type = GiftType::Speed;  // what is offered
    int gold = 0;                     // the coins offered

    /// Draws an offer and opens the window (see the file comment).
    void OpenWin();

    // Window hooks.
    void InitCtrl() override;
    void OnPreOpen() override {}
    void OnOpen() override {}
    void InitMsg() override;
    void ClearMsg() override;

    /// The free take button: closes the window and grants the small version.
    void OnBtnGetClick();
    /// The video take button: the video when one is ready, else the "not ready" tip.
    void OnBtnADGetClick();
    /// Declines: closes the window, nothing granted.
    void OnBtnCloseClick();
    /// The video has paid out: closes the window and grants the large version.
    void SuccessAD();

  private:
    /// Grants the offer: double speed for `speedSeconds`, or `flyCoins` fly-ins and `gold` coins.
    void Grant(float speedSeconds, int flyCoins);

    int openSerial_ = 0;  // counts openings: a video reward pays only the opening that asked
};
