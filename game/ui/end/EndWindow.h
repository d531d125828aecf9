#pragma once
// The level complete window. It first advances the skin progress: a dark silhouette of the next
// skin whose reveal plane rises one step (1.2 model units in 1 s); every third level end the skin
// is complete and offered for a rewarded video. Once every skin is revealed it offers a random
// locked skin instead. Then it shows the coin reward: taken plain, or doubled for a video.
// Taking it closes the window and moves the game to the next level (Skip).
//
// Sequence of one opening: reveal (1 s, while skins remain) -> skin offer (optional; scales in
// over 1 s, its decline button 1 s later) -> reward panel (1 s in, the amounts count up in 1 s,
// the plain button scales in over the next second).
//
// Every reward is paid at most once per opening: a video whose reward arrives after the window
// moved on (closed, reward already taken, the offer already declined) pays nothing.

#include <functional>
#include <string>
#include <vector>

#include "game/ui/BaseWindowWrapper.h"

namespace fw {
class Button;
class Material;
class Text;
class Transform;
}  // namespace fw

class EndWindow : public BaseWindowWrapper<EndWindow> {
  public:
    /// Seconds of each step of the sequence (reveal, panel scale-in, count-up, button scale-in).
    static constexpr float kStepSeconds = 1.0f;
    /// Model units the reveal plane rises per completed level.
    static constexpr float kPlaneStep = 1.2f;

    fw::Button* btnGet = nullptr;             // "Root/Reward/btnCollect": the plain reward
    fw::Button* btnGetDouble = nullptr;       // "Root/Reward/btnAD": the doubled reward for a video
    fw::Button* btnClaim = nullptr;           // "Root/SkinUnlock/btnAD": claim the offered skin for a video
    fw::Button* btnThanks = nullptr;          // "Root/SkinUnlock/btnCollect": decline the offered skin
    fw::Transform* rewardTran = nullptr;      // "Root/Reward": the coin reward panel
    fw::Transform* skinUnlockTran = nullptr;  // "Root/SkinUnlock": the skin offer panel
    fw::Transform* charTran = nullptr;        // "Root/Char": holder of the coloured skin models
    fw::Transform* charMaskTran = nullptr;    // "Root/CharMask": holder of the silhouette models
    fw::Text* txtGold = nullptr;              // "Root/bgCoin/Text": the coin balance
    fw::Text* txtReward = nullptr;            // "Root/Reward/bgReword/txtMoney": the reward (counts up)
    fw::Text* txtGetGold = nullptr;           // "Root/Reward/btnCollect/btnCollect": plain button label
    fw::Text* txtDoubleGold = nullptr;        // "Root/Reward/btnAD/txtCoin": double button label (counts up)
    std::vector<fw::Transform*> chars;        // children of charTran tagged "Skin" ("Skin_0<id>")
    std::vector<fw::Transform*> charMasks;    // children of charMaskTran tagged "Skin"
    fw::Material* darkMaterial = nullptr;     // silhouette material ("Root/CharMask/Skin_02/samurai")
    int gainGold = 0;                         // the coin reward of this level end
    int curItemId = 0;                        // the skin id shown (and offered)

    /// Opens the window with a reward of `gold` coins (the exit door passes 70 to 100). While it
    /// is open already: a warning line and nothing else.
    static void OpenWin(int gold);
    /// The reveal plane's height (model units) for a skin progress: -0.6, 0.6, 1.8 for 0, 1, 2;
    /// -0.6 for anything else.
    static float ProgressHeight(int progress);

    // Window hooks.
    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override {}
    void InitMsg() override;
    void ClearMsg() override;

    /// Collects the skin models of both holders (once per run).
    void InitSkin();
    /// Shows the silhouette (and colour model) of skin MaxLevel.
    void SetSkin();
    /// Shows skin `id` in colour only.
    void SetSkin(int id);
    /// Puts the reveal plane at the height of `progress` and returns that height.
    float SetCurProgress(int progress);
    /// Advances the skin progress and goes on to the offer or the reward.
    void DarkAni();
    /// Shows the skin offer panel.
    void ShowUnlock();
    /// Shows the reward panel and counts the amounts up.
    void ShowReward();

    // Buttons and video rewards.
    void OnBtnGetClick();
    void OnBtnGetDoubleClick();
    void OnBtnClaimClick();
    void OnBtnThanksClick();
    void SuccessAD_DoubleGold();
    void SuccessAD_ClaimSkin();

    /// Which opening this is (counts up at every open); steps and videos of an earlier one are
    /// ignored.
    int openSerial() const { return openSerial_; }
    /// The reward of this opening has been paid.
    bool rewardTaken() const { return rewardTaken_; }

  private:
    /// The reveal has ended: count the level, then the offer or the reward.
    void DarkAniDone();
    /// The reward panel is in: count both amounts up, then bring in the plain button.
    void CountReward();
    void ShowGetButton();
    /// Runs `step` later only while the same opening is still on screen.
    std::function<void()> Guarded(void (EndWindow::*step)());
    void WritePlane(float y);
    static void ShowTip();

    int openSerial_ = 0;
    bool rewardTaken_ = false;
};
