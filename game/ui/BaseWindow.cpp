/*
 * Runs a window's life from creation through repeated opens and closes. Awake prepares the parts
 * that are made once; DoOpen and DoClose then call the hooks in order and start the animation
 * chosen in WindowInfo. `hasOpen` flips at the start of each sequence, while OnOpen and OnClose
 * wait for the tween's completion, so a window can be reopened while its close is still playing.
 * `tweener` holds the tween that carries this completion, and a new animation kills it before
 * starting its own.
 */
#include "game/ui/BaseWindow.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/frame/LocalAssetMgr.h"
#include "game/frame/Singleton.h"
#include "game/ui/MaskItemView.h"
#include "game/ui/WindowInfo.h"
#include "game/ui/WindowMgr.h"

WindowInfo* BaseWindow::windowInfo() {
    // A null result is remembered too, so an asset without WindowInfo is searched only once.
    // Before the component has an object nothing is cached.
    if (!infoLooked_ && gameObject()) {
        m_windowInfo = gameObject()->GetComponent<WindowInfo>();
        infoLooked_ = true;
    }
    return m_windowInfo;
}

std::string BaseWindow::WindowName() const {
    // typeid on the object gives the derived class, so each window gets its own name without
    // overriding this.
    return SingletonTypeName(typeid(*this));
}

void BaseWindow::Awake() {
    SetupEmptyClose();
    InitCtrl();
    canvasGroup = gameObject()->GetComponent<fw::CanvasGroup>();
    if (!canvasGroup) canvasGroup = gameObject()->AddComponent<fw::CanvasGroup>();
}

void BaseWindow::SetupEmptyClose() {
    WindowInfo* info = windowInfo();
    // An existing tap-outside object is kept, so a second call adds no other.
    if (!info || !info->closeOnEmpty || emptyClose) return;
    auto pf = LocalAssetMgr::Instance().Load_UIPrefab("WindowClose");
    if (!pf) return;
    fw::Engine& e = fw::Engine::Current();
    fw::SceneObject* o = e.resources().Instantiate(pf.get(), e.scene(), transform());
    if (!o) return;
    o->SetLayer(gameObject()->layer());
    o->SetName("EmptyClose");
    o->transform()->SetAsFirstSibling();  // behind all of the window's own content
    if (auto* btn = o->GetComponent<fw::Button>()) {
        // Drops listeners already on the new button, so a tap does nothing but close this window.
        btn->onClick().RemoveAllListeners();
        btn->onClick().AddListener(fw::Listener<>(this, &BaseWindow::CloseWindow));
    } else {
        fw::Log::Error("ui/Prefab/WindowClose carries no Button; a tap outside does not close " +
                       WindowName());
    }
    emptyClose = fw::Handle<fw::SceneObject>(o);
}

void BaseWindow::CloseWindow() {
    // Goes through the manager rather than calling DoClose, so the manager takes part in the
    // close. CloseWindow is virtual, and the tap-outside button is bound to it as well.
    WindowMgr::Instance().CloseWindow(WindowName());
}

// An override must call this version, or the mask stays held and the object stays active.
void BaseWindow::OnClose() {
    if (mask) {
        mask->ClearData();
        mask.reset();
    }
    gameObject()->SetActive(false);
}

void BaseWindow::DoOpen() {
    if (hasOpen) return;
    hasOpen = true;
    WindowInfo* info = windowInfo();
    fw::Transform* t = transform();
    // These resets undo what the last close left behind: a scale or fade animation ends at 0, and
    // a position animation ends at defaultPos.
    t->SetLocalPosition(info ? info->openPos : fw::Vector3{});
    t->SetLocalScale({1, 1, 1});
    if (canvasGroup) canvasGroup->SetAlpha(1);
    OnPreOpen();
    InitMsg();
    // Contents and listeners are ready before the object becomes active, so the window never shows
    // the previous opening's data.
    gameObject()->SetActive(true);
    // Without an animation OnOpen runs inside this call, before the mask below has been fetched.
    PlayOpenAnim();
    if (info && info->mask) {
        // A mask can still be held when the window reopens during its close animation, because
        // OnClose had not yet released it.
        if (mask) mask->ClearData();
        mask = WindowMgr::Instance().GetMaskView(t);
    }
}

void BaseWindow::DoClose(bool needPlay) {
    if (!hasOpen) return;
    hasOpen = false;
    // Listeners go first, so messages sent during OnPreClose or the close animation no longer
    // reach this window.
    ClearMsg();
    OnPreClose();
    if (needPlay) {
        PlayCloseAnim();
    } else {
        // Stops an opening still in progress, so its OnOpen does not follow the close.
        tweener.Kill();
        OnClose();
    }
}

namespace {
// Window tweens run on real time with the library's default ease, so that windows animate at the
// same speed whatever the game's time scale.
fw::TweenHandle Move(fw::Transform* t, const fw::Vector3& to, float time, std::function<void()> done) {
    return fw::TweenManager::Current().MoveLocal(t, to, time).SetUnscaledTime().OnComplete(std::move(done));
}
fw::TweenHandle Scale(fw::Transform* t, float to, float time, std::function<void()> done) {
    return fw::TweenManager::Current().Scale(t, to, time).SetUnscaledTime().OnComplete(std::move(done));
}
fw::TweenHandle Fade(fw::CanvasGroup* g, float to, float time, std::function<void()> done) {
    // The two lambdas hold a bare pointer to the group, so the tween is linked to the component's
    // lifetime.
    fw::Handle<fw::Component> link(static_cast<fw::Component*>(g));
    auto h = fw::TweenManager::Current()
                 .To([g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, to, time)
                 .SetLink(link)
                 .SetUnscaledTime();
    // The combined animations pass no callback for their fade.
    if (done) h.OnComplete(std::move(done));
    return h;
}
}  // namespace

void BaseWindow::PlayOpenAnim() {
    // Ends a close still playing, which would otherwise pull against the opening and hide the
    // window at its end.
    tweener.Kill();
    WindowInfo* info = windowInfo();
    // Without WindowInfo the type is None, so the cases below that read `info` are reached only
    // when it exists.
    OpenAnimType type = info ? info->openAnimType : OpenAnimType::None;
    float time = info ? info->animTime : 0;
    fw::Transform* t = transform();
    fw::Handle<fw::Component> self(static_cast<fw::Component*>(this));
    // The completion may come after the window went away; it then does nothing.
    auto done = [self] {
        if (auto* w = static_cast<BaseWindow*>(self.Get())) {
            // Cleared before the hook, so OnOpen sees no running tween and may start a close
            // itself.
            w->tweener.Reset();
            w->OnOpen();
        }
    };
    switch (type) {
        case OpenAnimType::None:
            OnOpen();
            break;
        case OpenAnimType::Position:
            // Slides in from defaultPos to openPos; the close runs the same way back.
            t->SetLocalPosition(info->defaultPos);
            tweener = Move(t, info->openPos, time, done);
            break;
        case OpenAnimType::Scale:
            t->SetLocalScale({0, 0, 0});
            tweener = Scale(t, 1, time, done);
            break;
        case OpenAnimType::Alpha:
            canvasGroup->SetAlpha(0);
            tweener = Fade(canvasGroup, 1, time, done);
            break;
        case OpenAnimType::ScaleAndAlpha:
            canvasGroup->SetAlpha(0);
            t->SetLocalScale({0, 0, 0});
            // Only the scale tween carries `done`, so OnOpen runs once although two tweens play.
            tweener = Scale(t, 1, time, done);
            Fade(canvasGroup, 1, time, nullptr);  // not tracked, not killed
            break;
        case OpenAnimType::Custom:
        default:
            // Custom and unknown types open at once, with the hook still called and an error
            // logged.
            OnOpen();
            fw::Log::Error("未实现");
            break;
    }
}

void BaseWindow::PlayCloseAnim() {
    // Closing during the opening stops that tween, and OnOpen is then not called for this opening.
    tweener.Kill();
    WindowInfo* info = windowInfo();
    OpenAnimType type = info ? info->closeAnimType : OpenAnimType::None;
    float time = info ? info->animTime : 0;
    fw::Transform* t = transform();
    fw::Handle<fw::Component> self(static_cast<fw::Component*>(this));
    auto done = [self] {
        if (auto* w = static_cast<BaseWindow*>(self.Get())) {
            w->tweener.Reset();
            w->OnClose();
        }
    };
    switch (type) {
        case OpenAnimType::None:
            OnClose();
            break;
        case OpenAnimType::Position:
            // Starts from the full open position even when the opening slide was cut short.
            t->SetLocalPosition(info->openPos);
            tweener = Move(t, info->defaultPos, time, done);
            break;
        case OpenAnimType::Scale:
            // Starts from the current scale: an opening stopped at 0.4 shrinks from 0.4 to 0.
            tweener = Scale(t, 0, time, done);
            break;
        case OpenAnimType::Alpha:
            tweener = Fade(canvasGroup, 0, time, done);
            break;
        case OpenAnimType::ScaleAndAlpha:
            tweener = Scale(t, 0, time, done);
            Fade(canvasGroup, 0, time, nullptr);
            break;
        case OpenAnimType::Custom:
        default:
            // OnClose still runs, so the mask is released and the window hidden even without an
            // animation.
            OnClose();
            fw::Log::Error("未实现");
            break;
    }
}
