/*
 * Plays the part of an ad network inside the engine: timers stand for loading and for the ad
 * itself, and a test screen is built from JSON. Start begins both loads, and Update, hooked into
 * the frame, counts them down until an ad is ready. A Show call takes that ad and opens the
 * screen; Finish hides it, starts the next load and raises notices to subscribers. One ad shows at
 * a time, tracked in showing_, which every path reads. Separately, callers can block presses with
 * a counted input hold.
 */
#include "engine/ads/AdNetwork.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"

namespace fw {

namespace {

// Above every canvas the game's root asset declares.
constexpr int kScreenOrder = 1000;

// Anchors at opposite corners with a zero size delta, so the element fills its parent at any
// screen size.
nlohmann::json Stretch() {
    return {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
}

// Labels are not raycast targets, so a press on one reaches what lies behind it, such as the close
// button under its own text.
nlohmann::json Label(const char* name, const char* text, int size, float y, float height) {
    return {{"name", name},
            {"components",
             {{{"type", "RectTransform"}, {"anchoredPosition", {0, y}}, {"sizeDelta", {700, height}}},
              {{"type", "Text"},
               {"text", text},
               {"fontSize", size},
               {"color", "#FFFFFF"},
               {"alignment", "MiddleCenter"},
               {"raycastTarget", false}}}}};
}

/// The screen: a shade over everything that catches every press, a title, the countdown, a
/// line of explanation and a close button in the top right corner.
nlohmann::json ScreenNode() {
    // Anchors and pivot are all the top right corner, so {-30, -30} leaves a margin of 30 from
    // both edges.
    nlohmann::json close = {{"name", "btnClose"},
                            {"components",
                             {{{"type", "RectTransform"},
                               {"anchorMin", {1, 1}},
                               {"anchorMax", {1, 1}},
                               {"pivot", {1, 1}},
                               {"anchoredPosition", {-30, -30}},
                               {"sizeDelta", {220, 90}}},
                              {{"type", "Image"}, {"color", "#FFFFFF33"}},
                              {{"type", "Button"}}}},
                            {"children", {Label("Text", "Close", 40, 0, 90)}}};
    // Label always makes a box 700 wide. This cuts the caption's box down to the button's own 220
    // x 90.
    close["children"][0]["components"][0]["sizeDelta"] = {220, 90};
    // Built inactive with sample texts. RefreshScreen writes the real ones before it activates the
    // screen, so the samples are not seen.
    return {{"name", "AdScreen"},
            {"layer", "UI"},
            {"active", false},
            {"components", {Stretch(), {{"type", "Canvas"}, {"sortingOrder", kScreenOrder}}}},
            {"children",
             {{{"name", "Shade"}, {"components", {Stretch(), {{"type", "Image"}, {"color", "#101018F5"}}}}},
              Label("txtTitle", "Test video", 56, 260, 90),
              Label("txtCountdown", "5", 180, 40, 220),
              Label("txtNote", "", 34, -160, 120),
              close}}};
}

/// The input catch: a transparent image over everything that takes every press.
nlohmann::json HoldNode() {
    // Uses the same sorting order as the ad screen. Either one is moved to last sibling when it is
    // activated.
    return {
        {"name", "AdInputHold"},
        {"layer", "UI"},
        {"active", false},
        {"components", {Stretch(), {{"type", "Canvas"}, {"sortingOrder", kScreenOrder}}}},
        {"children",
         {{{"name", "Catch"}, {"components", {Stretch(), {{"type", "Image"}, {"color", "#00000000"}}}}}}}};
}

}  // namespace

AdNetwork::AdNetwork(Engine& engine) : engine_(engine) {
    // The hook captures this, so the destructor has to remove it before the object goes away.
    hook_ = engine_.AddHook(FrameStage::Update, [this] { Update(); });
}

AdNetwork::~AdNetwork() {
    engine_.RemoveHook(hook_);
}

AdNetwork& AdNetwork::Current() {
    return Engine::Current().Service<AdNetwork>();
}

// Matches the exact lower-case names. For other text it returns false and leaves out unchanged, so
// a caller's default survives.
bool AdNetwork::ParseMode(const std::string& text, AdNetworkMode& out) {
    if (text == "ready")
        out = AdNetworkMode::Ready;
    else if (text == "never")
        out = AdNetworkMode::Never;
    else if (text == "instant")
        out = AdNetworkMode::Instant;
    else
        return false;
    return true;
}

void AdNetwork::Start(AdNetworkMode mode) {
    mode_ = mode;
    started_ = true;
    // A restart in the middle of an ad ends it without a reward. mode_ is already the new one
    // here, so the load that Finish begins follows it too.
    if (showing_ != Kind::None) Finish(false);
    BeginLoad(rewardedLoad_);
    BeginLoad(interstitialLoad_);
    Log::InfoF("AdNetwork: started ({})", mode == AdNetworkMode::Ready   ? "ready"
                                          : mode == AdNetworkMode::Never ? "never"
                                                                         : "instant");
}

float AdNetwork::LoadSeconds() const {
    return mode_ == AdNetworkMode::Instant ? 0.0f : kLoadSeconds;
}

// The timer also holds the state: above 0 is loading, exactly 0 is ready, and below 0 is idle,
// either because the mode never loads or because the ad has been taken.
void AdNetwork::BeginLoad(float& loadLeft) {
    // Never mode stays idle: nothing is ever loaded.
    loadLeft = mode_ == AdNetworkMode::Never ? -1.0f : LoadSeconds();
}

bool AdNetwork::IsRewardedReady() const {
    // Comparing a float with 0 is exact here, because Update clamps the timer: 0.01 left and a
    // frame of 0.016 gives 0, not -0.006.
    return started_ && showing_ == Kind::None && rewardedLoad_ == 0;
}

bool AdNetwork::IsInterstitialReady() const {
    return started_ && showing_ == Kind::None && interstitialLoad_ == 0;
}

bool AdNetwork::ShowRewarded() {
    if (!IsRewardedReady()) {
        Log::Warning("AdNetwork: no rewarded video is ready to show");
        // Raised before the function returns, so subscribers hear of the failure before the caller
        // sees false. A refused interstitial raises nothing.
        Raise(AdNotice::RewardedFailedToShow);
        return false;
    }
    showing_ = Kind::Rewarded;
    // Marks the loaded ad as used. Update leaves negative timers alone, so the next load starts
    // only when Finish runs.
    rewardedLoad_ = -1;
    remaining_ = mode_ == AdNetworkMode::Instant ? 0.0f : kVideoSeconds;
    shownFrame_ = true;
    // Needs showing_ and remaining_ set first, since the texts are made from them.
    RefreshScreen();
    if (Trace::Enabled()) Trace::Emit("ad", {{"action", "show"}, {"kind", "rewarded"}});
    return true;
}

bool AdNetwork::ShowInterstitial() {
    if (!IsInterstitialReady()) return false;
    showing_ = Kind::Interstitial;
    interstitialLoad_ = -1;
    remaining_ = mode_ == AdNetworkMode::Instant ? 0.0f : kInterstitialSeconds;
    shownFrame_ = true;
    RefreshScreen();
    if (Trace::Enabled()) Trace::Emit("ad", {{"action", "show"}, {"kind", "interstitial"}});
    return true;
}

// Ends the ad early, so a rewarded video closed this way gives no reward. Does nothing when no ad
// is showing.
void AdNetwork::CloseScreen() {
    if (showing_ == Kind::None) return;
    Finish(false);
}

void AdNetwork::Finish(bool completed) {
    // The state is cleared and the next load begun before any notice goes out, so a subscriber
    // that queries the network or shows another ad finds it already idle.
    const Kind kind = showing_;
    showing_ = Kind::None;
    remaining_ = 0;
    if (SceneObject* s = screen_.Get()) s->SetActive(false);
    if (kind == Kind::Rewarded) {
        BeginLoad(rewardedLoad_);
        if (Trace::Enabled())
            Trace::Emit("ad", {{"action", completed ? "rewarded" : "closed"}, {"kind", "rewarded"}});
        // The reward notice comes before the closed notice, so a subscriber to the closing can
        // already know whether a reward was earned.
        if (completed) Raise(AdNotice::RewardEarned);
        Raise(AdNotice::RewardedClosed);
    } else if (kind == Kind::Interstitial) {
        BeginLoad(interstitialLoad_);
        if (Trace::Enabled()) Trace::Emit("ad", {{"action", "closed"}, {"kind", "interstitial"}});
        Raise(AdNotice::InterstitialClosed);
    }
}

void AdNetwork::Update() {
    if (!started_) return;
    // Unscaled time, so a game paused through its time scale doesn't stop the loads or the
    // countdown.
    const float dt = engine_.time().unscaledDeltaTime();
    for (float* load : {&rewardedLoad_, &interstitialLoad_})
        if (*load > 0) *load = std::max(0.0f, *load - dt);
    if (showing_ == Kind::None) return;
    // The frame that showed the ad does not count: an instant video ends on the next frame.
    if (shownFrame_) {
        shownFrame_ = false;
        return;
    }
    remaining_ = std::max(0.0f, remaining_ - dt);
    if (remaining_ <= 0) {
        // Running out of time counts as completed for a rewarded video only, as an interstitial
        // has no reward.
        Finish(showing_ == Kind::Rewarded);
        return;
    }
    RefreshScreen();
}

void AdNetwork::Raise(AdNotice notice) {
    // A copy: a subscriber may subscribe or unsubscribe while it is called.
    std::vector<Subscription> subs = subs_;
    // Someone who unsubscribes during the round is still called in it, and someone who subscribes
    // is first called at the next notice.
    for (const Subscription& s : subs)
        if (s.notice == notice && s.fn) s.fn();
}

// Holds are counted, so several callers can overlap: after two holds, presses stay blocked until
// the second release. The count rises even if the overlay can't be built.
void AdNetwork::HoldInput() {
    ++holds_;
    if (SceneObject* h = Hold(); h && !h->activeSelf()) {
        h->SetActive(true);
        h->transform()->SetAsLastSibling();
    }
}

void AdNetwork::ReleaseInput() {
    // A release without a matching hold is ignored, so the count can't go below 0.
    if (holds_ == 0) return;
    if (--holds_ == 0)
        if (SceneObject* h = hold_.Get()) h->SetActive(false);
}

// Builds the overlay on first need, and again if the handle no longer leads to an object.
SceneObject* AdNetwork::Hold() {
    if (SceneObject* h = hold_.Get()) return h;
    SceneObject* h = BuildOverlay(HoldNode(), "AdInputHold");
    hold_ = Handle<SceneObject>(h);
    return h;
}

SceneObject* AdNetwork::BuildOverlay(const nlohmann::json& node, const char* source) {
    // Comes before InstantiateNode, because the nodes name UI components by type.
    UISystem::RegisterComponents();
    UIRoot* root = UISystem::Current().root();
    SceneObject* o = engine_.resources().InstantiateNode(node, engine_.scene(),
                                                         root ? root->transform() : nullptr, source);
    // With no UI root to belong to, the overlay stands on its own and is kept through scene loads.
    if (o && !root) o->DontDestroyOnLoad();
    return o;
}

int AdNetwork::Subscribe(AdNotice notice, std::function<void()> fn) {
    // The id stored here is the one returned below. Ids only count upwards, so an old one never
    // removes a newer subscription.
    subs_.push_back({nextId_, notice, std::move(fn)});
    return nextId_++;
}

void AdNetwork::Unsubscribe(int id) {
    for (auto it = subs_.begin(); it != subs_.end(); ++it)
        if (it->id == id) {
            // Erasing invalidates the iterator, so the function returns at once. An unknown id
            // changes nothing.
            subs_.erase(it);
            return;
        }
}

SceneObject* AdNetwork::Screen() {
    if (SceneObject* s = screen_.Get()) return s;
    SceneObject* s = BuildOverlay(ScreenNode(), "AdScreen");
    if (!s) return nullptr;
    screen_ = Handle<SceneObject>(s);
    // Gives an empty handle when the path or its Text is missing, which is why RefreshScreen tests
    // each one before use.
    auto text = [s](const char* path) {
        Transform* t = s->transform()->Find(path);
        return Handle<Text>(t ? t->gameObject()->GetComponent<Text>() : nullptr);
    };
    title_ = text("txtTitle");
    countdown_ = text("txtCountdown");
    note_ = text("txtNote");
    closeLabel_ = text("btnClose/Text");
    // Connected once for each screen built, so reusing the screen for later ads does not add
    // further listeners.
    if (Transform* b = s->transform()->Find("btnClose"))
        if (auto* button = b->gameObject()->GetComponent<Button>())
            button->onClick().AddListener(Listener<>([this] { CloseScreen(); }));
    return s;
}

void AdNetwork::RefreshScreen() {
    SceneObject* s = Screen();
    if (!s) return;
    const bool rewarded = showing_ == Kind::Rewarded;
    // Rounds up, so 4.2 seconds left shows 5, and 0 does not appear while time remains.
    const int seconds = static_cast<int>(std::ceil(remaining_));
    if (Text* t = title_.Get()) t->SetText(rewarded ? "Test video" : "Test ad");
    if (Text* t = countdown_.Get()) t->SetText(std::to_string(seconds));
    if (Text* t = note_.Get())
        t->SetText(rewarded ? "Reward in " + std::to_string(seconds) + " s\nClosing now gives no reward"
                            : "The game goes on in " + std::to_string(seconds) + " s");
    if (Text* t = closeLabel_.Get()) t->SetText(rewarded ? "Close" : "Skip");
    // Brought to the front only on becoming active, not at every countdown update.
    if (!s->activeSelf()) {
        s->SetActive(true);
        s->transform()->SetAsLastSibling();
    }
}

}  // namespace fw
