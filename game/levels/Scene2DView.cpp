/*
 * Turns the tagged children of one wall plane into door, button, fence and figure views and wires
 * them together. InitSceneItem first collects the views, then hands doors and figure to each
 * other, then links colours, since each later step needs complete lists. Reset works on those
 * lists and keeps them, while ClearData resets first and then drops them.
 */
#include "game/levels/Scene2DView.h"

#include "engine/log/Log.h"
#include "engine/scene/Transform.h"
#include "game/util/ToolMgr.h"

Scene2DView::Scene2DView(fw::SceneObject* o) : go(o), Tran(o ? o->transform() : nullptr) {}

Scene2DView::~Scene2DView() = default;

// The pointers are borrowed: doorViews shares ownership of the views, so the result must not be
// relied on after ClearData.
std::vector<DoorView*> Scene2DView::Doors() const {
    std::vector<DoorView*> doors;
    for (const auto& d : doorViews) doors.push_back(d.get());
    return doors;
}

void Scene2DView::InitSceneItem() {
    // Assembled once: every view subscribes to contacts when it is made, so a second walk would
    // report each contact twice. (A plane is known to be assembled by this flag, not by having
    // doors, so a plane authored without doors is not walked again on every call.)
    if (assembled_ || !doorViews.empty()) return;
    // Set before the null check and not cleared by ClearData, so neither a plane whose object is
    // gone nor a cleared view is assembled by a later call.
    assembled_ = true;
    fw::SceneObject* plane = go.Get();
    if (!plane) return;
    for (fw::SceneObject* child : ToolMgr::FindAllFirstChild(plane)) {
        if (child->CompareTag("Plane2D")) {
            // If several children carry this tag, the last one wins.
            plane2DTran = child->transform();
        } else if (child->CompareTag("Door")) {
            doorViews.push_back(std::make_shared<DoorView>(child));
        } else if (child->CompareTag("Player2D")) {
            if (MakeFigure)
                player2DView = MakeFigure(child);
            else
                fw::Log::ErrorF("Scene2DView: {}: no maker for the flat figure \"{}\"", plane->name(),
                                child->name());
        } else if (child->CompareTag("Button")) {
            auto btn = std::make_shared<ButtonView>(child);
            btn->SetData();
            btnViews.push_back(std::move(btn));
        } else if (child->CompareTag("Fence")) {
            auto fence = std::make_shared<FenceView>(child);
            fence->SetData();
            fenceViews.push_back(std::move(fence));
        } else if (child->CompareTag("Crate")) {
            // A crate hidden at assembly stays off the list, so Reset, which shows every listed
            // crate, does not reveal it.
            if (child->activeSelf()) crates.emplace_back(child->transform());
        }
    }
    if (!plane2DTran) fw::Log::ErrorF("Scene2DView: {} has no child tagged \"Plane2D\"", plane->name());
    if (doorViews.empty())
        fw::Log::ErrorF("Scene2DView: {} has no child tagged \"Door\"; it cannot be entered", plane->name());
    // Done after the walk because a door may come later among the children than the figure.
    if (player2DView)
        player2DView->SetData(Doors(), plane2DTran.get());
    else
        fw::Log::ErrorF("Scene2DView: {} has no child tagged \"Player2D\"; it cannot be played",
                        plane->name());
    // The doors receive a null figure when the plane has none.
    for (const auto& door : doorViews) door->SetData(player2DView.get());
    Match();
}

void Scene2DView::Match() {
    std::vector<ButtonView*> buttons;
    std::vector<FenceView*> fences;
    for (const auto& b : btnViews) buttons.push_back(b.get());
    for (const auto& f : fenceViews) fences.push_back(f.get());
    // Only this plane's views are passed. With two red buttons and one red fence, both buttons are
    // linked to that fence.
    MatchColours(buttons, fences, Doors());
}

void Scene2DView::Reset() {
    for (const auto& door : doorViews) door->Reset();
    for (const auto& btn : btnViews) btn->Reset();
    for (const auto& fence : fenceViews) fence->Reset();
    for (const fw::TranRef& crate : crates) crate.SetActive(true);
    if (player2DView) player2DView->Reset();
}

void Scene2DView::ClearData() {
    // Must come first: it reaches the views through the lists that are emptied below.
    Reset();
    for (const auto& door : doorViews) door->ClearData();
    for (const auto& btn : btnViews) btn->ClearData();
    if (player2DView) player2DView->ClearData();
    doorViews.clear();
    btnViews.clear();
    fenceViews.clear();
    crates.clear();
    player2DView.reset();
}
