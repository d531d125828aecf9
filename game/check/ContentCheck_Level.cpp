// The level contract: what SceneView, Scene2DView, ElevatorView and the object views look up in
// a level object, by tag, child name, component and animator state.
#include <cmath>

#include <fmt/format.h>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "game/check/ContentCheck.h"
#include "game/check/ContentCheck_local.h"
#include "game/util/ToolMgr.h"

using namespace content_check;

namespace {

// A door is a hatch when its world forward's y lies in this range (DoorView.SetDoorType).
constexpr float kHatchMinY = 0.9f;
// A unit forward has a y of at most 1, so this upper bound leaves room for rounding; the lower one
// does the sorting, letting a hatch tilt by about 25 degrees from facing straight up.
constexpr float kHatchMaxY = 1.1f;
// DoorView.DoorBackPos: the point 0.7 behind the doorway, 0.02 up.
constexpr float kDoorBack = 0.7f;
// Added along the world's y, not the door's own up, so the test point is raised the same way
// however the door is turned.
constexpr float kDoorBackRise = 0.02f;
// A flat figure's yaw tells its surface only within 1 degree of an axis (Player2DView.SetBorder).
constexpr float kYawSlack = 1.0f;

/// True when the world point `p` lies inside a solid box collider below `level`.
bool InsideSolidBox(fw::Transform* level, const fw::Vector3& p) {
    // Looks at box colliders only, so a wall made of another collider shape does not count as
    // solid here. One containing box is enough, and the search stops at the first.
    for (fw::BoxCollider* box : level->gameObject()->GetComponentsInChildren<fw::BoxCollider>(true)) {
        // A trigger volume does not block anything, so a point inside one is not in a wall.
        if (box->isTrigger()) continue;
        // Bringing the point into the box's own space undoes its position, turn and scale, so a
        // rotated wall can be tested per axis against the unscaled size. Subtracting the centre
        // then measures from the middle of the box: with size (2, 4, 0.5) the point is inside up
        // to 1, 2 and 0.25 away, the faces included.
        const fw::Vector3 local = box->transform()->InverseTransformPoint(p) - box->center();
        const fw::Vector3 half = box->size() * 0.5f;
        if (std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y && std::fabs(local.z) <= half.z)
            return true;
    }
    return false;
}

}  // namespace

// Finds the item root first, then counts the key, exit door and gift under it and hands each of
// its direct children to CheckItem. Problems are collected rather than thrown, so one broken
// object does not hide the next; only a missing item root ends the check early.
void ContentCheck::CheckLevel(const std::string& file, int number, fw::SceneObject* level) {
    fw::Transform* root = level->transform();
    const std::string digits = ToolMgr::DisposeInt(number);
    fw::Transform* items = nullptr;
    for (int i = 0; i < root->childCount(); ++i) {
        fw::Transform* c = root->GetChild(i);
        const std::string& name = c->gameObject()->name();
        // With digits "07", a child "Item_7" fails the exact match but has the prefix, so it is
        // reported as misnamed and is not taken as the item root; the missing root is then
        // reported as well.
        if (name == "Item_" + digits)
            items = c;
        else if (name.rfind("Item_", 0) == 0)
            Add(file, NodePath(root, c),
                fmt::format("an item root must carry the file's digits: \"Item_{}\"", digits));
    }
    if (!items) {
        Add(file, root->gameObject()->name(),
            fmt::format("no item root \"Item_{}\" among its direct children", digits));
        // Everything below reads through the item root, which is null here.
        return;
    }
    const std::string itemsPath = NodePath(root, items);
    // Counts direct children only, so a key nested deeper inside another object counts as absent.
    // Zero and several share one message, which gives the number found.
    auto exactlyOne = [&](const char* tag, const char* what) {
        const size_t n = ChildrenTagged(items, tag).size();
        if (n != 1)
            Add(file, itemsPath,
                fmt::format("{} direct children tagged \"{}\" ({}); exactly one is needed", n, tag, what));
    };
    exactlyOne("Key", "the key");
    exactlyOne("DoorEnd", "the exit door");
    if (const size_t gifts = ChildrenTagged(items, "Gift").size(); gifts > 1)
        Add(file, itemsPath, fmt::format("{} children tagged \"Gift\"; a level has at most one gift", gifts));
    // Runs even when the counts above were wrong, so with two keys both are still checked one by
    // one.
    for (int i = 0; i < items->childCount(); ++i) CheckItem(file, root, items->GetChild(i));

    // Water drowns on a solid collision only (WaterProxy).
    std::vector<fw::Transform*> stack{root};
    // Walks the whole level with an explicit stack, starting at the level's root and not at the
    // item root, because water may also be part of the scenery. The last child is visited first,
    // which affects nothing but the order of the problems.
    while (!stack.empty()) {
        fw::Transform* t = stack.back();
        stack.pop_back();
        if (HasComponent(t->gameObject(), "WaterProxy") && !HasSolidCollider(t->gameObject()))
            Add(file, NodePath(root, t),
                "WaterProxy without a solid collider: the character never drowns in it");
        for (int i = 0; i < t->childCount(); ++i) stack.push_back(t->GetChild(i));
    }
}

// Chooses the checks by the object's tag. A tag not listed here, or none, passes without a check,
// so a new kind of tagged object needs its own branch.
void ContentCheck::CheckItem(const std::string& file, fw::Transform* root, fw::Transform* item) {
    fw::SceneObject* o = item->gameObject();
    const std::string& tag = o->tag();
    const std::string path = NodePath(root, item);
    // The two conditions are tested separately, so an object lacking both gets two problems.
    auto contact = [&] {
        if (!HasComponent(o, "TriggerProxy"))
            Add(file, path, fmt::format("a \"{}\" needs a TriggerProxy", tag));
        if (!HasTrigger(o)) Add(file, path, fmt::format("a \"{}\" needs a trigger collider", tag));
    };
    // The states are looked for on the child, not on the tagged object itself. AnimatorMissing
    // returns an empty string when nothing is wrong and otherwise the text to report. A missing
    // child ends the test, as there is no object left to ask.
    auto animatedChild = [&](const char* child, const std::vector<std::string>& states) {
        fw::Transform* c = item->Find(child);
        if (!c) {
            Add(file, path, fmt::format("a \"{}\" needs a direct child \"{}\"", tag, child));
            return;
        }
        if (std::string why = AnimatorMissing(c->gameObject(), states); !why.empty())
            Add(file, NodePath(root, c), why);
    };
    if (tag == "Key" || tag == "Gift") {
        contact();
    } else if (tag == "DoorEnd") {
        contact();
        // Here the animator sits on the door object itself, unlike the coin and the animal, whose
        // animator is on a child.
        if (std::string why = AnimatorMissing(o, {"DoorOpen", "DoorClose"}); !why.empty())
            Add(file, path, why);
        fw::Transform* fx = item->Find("fx_Confetti");
        if (!fx || !HasComponent(fx->gameObject(), "ParticleSystem"))
            Add(file, path, "the exit door needs a direct child \"fx_Confetti\" with a ParticleSystem");
    } else if (tag == "Crate") {
        contact();
        // A crate needs two colliders in effect: the trigger required by the contact test above
        // and a solid one besides.
        if (!HasSolidCollider(o)) Add(file, path, "a crate needs a solid collider");
    } else if (tag == "Coin") {
        contact();
        // The empty list asks for no particular state by name.
        animatedChild("coin", {});
    } else if (tag == "Animal") {
        contact();
        animatedChild("Animal", {"Attack"});
    } else if (tag == "Scene2D") {
        // The root goes in twice: once as the base for the reported paths, once as the level whose
        // boxes count as walls for the doors.
        CheckPlane(file, root, item, root);
    } else if (tag == "Elevator") {
        CheckElevator(file, root, item);
    }
}

// Checks the parts of one wall plane by tag among its direct children. A wrong count is reported
// but does not stop the checks, so each surface, door and figure that was found is still examined.
// Buttons, fences and crates are optional and may be absent.
void ContentCheck::CheckPlane(const std::string& file, fw::Transform* root, fw::Transform* plane,
                              fw::Transform* level) {
    const std::string path = NodePath(root, plane);
    const auto surfaces = ChildrenTagged(plane, "Plane2D");
    if (surfaces.size() != 1)
        Add(file, path,
            fmt::format("{} direct children tagged \"Plane2D\"; a wall plane has exactly one surface",
                        surfaces.size()));
    for (fw::Transform* s : surfaces)
        if (!s->gameObject()->GetComponent<fw::MeshRenderer>())
            Add(file, NodePath(root, s), "the wall surface needs a MeshRenderer");
    const auto doors = ChildrenTagged(plane, "Door");
    if (doors.empty() || doors.size() > 2)
        Add(file, path,
            fmt::format("{} direct children tagged \"Door\"; a wall plane has one or two", doors.size()));
    // The flag marks the door as part of a wall, which turns on the test of the point behind it.
    for (fw::Transform* d : doors) CheckDoor(file, root, d, true, level);
    const auto figures = ChildrenTagged(plane, "Player2D");
    if (figures.size() != 1)
        Add(file, path,
            fmt::format("{} direct children tagged \"Player2D\"; a wall plane has exactly one flat figure",
                        figures.size()));
    for (fw::Transform* f : figures) CheckFigure(file, root, f, true);
    for (fw::Transform* b : ChildrenTagged(plane, "Button")) CheckButton(file, root, b);
    for (fw::Transform* f : ChildrenTagged(plane, "Fence")) CheckFence(file, root, f);
    // Either kind of collider will do here, while a crate directly under the item root needs both
    // a trigger and a solid one.
    for (fw::Transform* c : ChildrenTagged(plane, "Crate"))
        if (c->gameObject()->GetComponents<fw::Collider>().empty())
            Add(file, NodePath(root, c), "a crate in a wall plane needs a collider the figure can touch");
}

// Finds the moving part and its rider by exact name, and the doors, buttons and fences by tag. It
// shares the door and figure checks with wall planes, but with the wall test and the yaw test
// switched off, and it sets no upper limit on the doors.
void ContentCheck::CheckElevator(const std::string& file, fw::Transform* root, fw::Transform* elevator) {
    const std::string path = NodePath(root, elevator);
    fw::Transform* transport = elevator->Find("transport");
    if (!transport) {
        Add(file, path, "an elevator needs a direct child \"transport\"");
    } else if (fw::Transform* rider = transport->Find("Char (2)")) {
        CheckFigure(file, root, rider, false);
    } else {
        Add(file, NodePath(root, transport), "the transport needs a direct child \"Char (2)\" (the rider)");
    }
    const auto doors = ChildrenTagged(elevator, "Door");
    if (doors.empty()) Add(file, path, "an elevator needs a direct child tagged \"Door\"");
    // The level argument is read only for doors in a wall plane, so here it has no effect.
    for (fw::Transform* d : doors) CheckDoor(file, root, d, false, root);
    for (fw::Transform* b : ChildrenTagged(elevator, "Button")) CheckButton(file, root, b);
    for (fw::Transform* f : ChildrenTagged(elevator, "Fence")) CheckFence(file, root, f);
}

// Checks the door's parts first, then its name against its laser, and last its direction. Nothing
// returns early, so the centre may still be null when the hatch test reaches it and must be tested
// again there.
void ContentCheck::CheckDoor(const std::string& file, fw::Transform* root, fw::Transform* door, bool inPlane,
                             fw::Transform* level) {
    fw::SceneObject* o = door->gameObject();
    const std::string path = NodePath(root, door);
    const std::string& name = o->name();
    if (!HasComponent(o, "TriggerProxy")) Add(file, path, "a door needs a TriggerProxy");
    if (!HasTrigger(o)) Add(file, path, "a door needs a trigger collider");
    fw::Transform* trigger = door->Find("trigger2D");
    if (!trigger)
        Add(file, path, "a door needs a direct child \"trigger2D\"");
    else if (!trigger->gameObject()->CompareTag("Trigger2D"))
        Add(file, NodePath(root, trigger), "\"trigger2D\" must be tagged \"Trigger2D\"");
    fw::Transform* centre = door->Find("centrelPoint");
    if (!centre) Add(file, path, "a door needs a direct child \"centrelPoint\"");
    if (!door->Find("outPoint")) Add(file, path, "a door needs a direct child \"outPoint\"");

    // The colour is read from the capitals R, Y and C anywhere in the name, the last test winning;
    // a laser door needs exactly one, and no door may carry two.
    const bool lock = name.find("Lock") != std::string::npos;
    // "DoorLockR" counts 1 and passes; "DoorLock" counts 0, which is too few for a laser door,
    // though "Door" with 0 is a valid plain one; "DoorRY" counts 2 and fails either way.
    const int capitals = ColourCapitals(name);
    if (capitals > 1 || (lock && capitals != 1))
        Add(file, path,
            fmt::format("the name holds {} of the colour capitals R, Y, C; a {} door needs {}", capitals,
                        lock ? "laser" : "plain", lock ? "exactly one" : "at most one"));
    // The word in the name and the child must come together, so each half without the other has
    // its own message, and the laser's states are tested only when both are there.
    fw::Transform* laser = door->Find("Laser");
    if (lock && !laser)
        Add(file, path, "\"Lock\" in the name but no direct child \"Laser\": it would never re-lock");
    if (!lock && laser)
        Add(file, path, "a \"Laser\" child but no \"Lock\" in the name: the laser would not bar it");
    if (lock && laser)
        if (std::string why = AnimatorMissing(laser->gameObject(), {"laserActiveIdle", "laserClose"});
            !why.empty())
            Add(file, NodePath(root, laser), why);

    // The direction alone decides the kind of door: facing up makes it a hatch, anything else is
    // treated as upright. The two kinds have different rules for what lies around them, so only
    // one of the branches below applies.
    const fw::Vector3 forward = door->forward();
    const bool hatch = forward.y >= kHatchMinY && forward.y <= kHatchMaxY;
    // The 0.01 absorbs rounding: with the hatch at height 2, a centre at 2.005 passes and one at
    // 2.05 is reported as 0.05 above. There is no limit on how far below it may lie.
    if (hatch) {
        // The character walks to the centre and sinks 3 below it; coming out it rises to the
        // centre and walks off, so the centre must not float above the floor the hatch lies in.
        if (centre && centre->position().y > door->position().y + 0.01f)
            Add(file, NodePath(root, centre),
                fmt::format("the hatch centre lies {:.2f} above the hatch; it must be at or below its floor",
                            centre->position().y - door->position().y));
    } else if (inPlane) {
        // For a door at (0, 0, 5) facing (0, 0, 1) this gives (0, 0.02, 4.3), inside the wall.
        // Turned the wrong way round, the same door gives z = 5.7, out in the room, which is how a
        // reversed door is found.
        const fw::Vector3 back = door->position() - forward * kDoorBack + fw::Vector3(0, kDoorBackRise, 0);
        if (!InsideSolidBox(level, back))
            Add(file, path,
                fmt::format(
                    "the point behind the doorway (0.7 behind, at [{:.2f}, {:.2f}, {:.2f}]) is not inside a "
                    "solid wall: forward must point out of the wall into the room",
                    back.x, back.y, back.z));
    }
}

// Serves wall planes and elevators alike. Its animator must be on the button itself, and the
// colour is read from the button's own name, so the C in its child "Crate" does not count.
void ContentCheck::CheckButton(const std::string& file, fw::Transform* root, fw::Transform* button) {
    fw::SceneObject* o = button->gameObject();
    const std::string path = NodePath(root, button);
    if (!HasComponent(o, "TriggerProxy")) Add(file, path, "a button needs a TriggerProxy");
    if (!HasTrigger(o)) Add(file, path, "a button needs a trigger collider");
    if (std::string why = AnimatorMissing(o, {"btnUp", "btnPress"}); !why.empty()) Add(file, path, why);
    if (!button->Find("Crate"))
        Add(file, path, "a button needs a direct child \"Crate\" (the crate shown on it)");
    if (int n = ColourCapitals(o->name()); n != 1)
        Add(file, path,
            fmt::format("the name holds {} of the colour capitals R, Y, C; a button needs exactly one", n));
}

// The collider belongs on the tagged object but the animator on its child "fence", so the two are
// looked up in different places.
void ContentCheck::CheckFence(const std::string& file, fw::Transform* root, fw::Transform* fence) {
    fw::SceneObject* o = fence->gameObject();
    const std::string path = NodePath(root, fence);
    if (o->GetComponents<fw::Collider>().empty())
        Add(file, path, "a fence needs a collider on itself (it blocks the way)");
    fw::Transform* model = fence->Find("fence");
    if (!model)
        Add(file, path, "a fence needs a direct child \"fence\"");
    else if (std::string why =
                 AnimatorMissing(model->gameObject(), {"fenceActivate", "fenceActivating", "fenceClosing"});
             !why.empty())
        Add(file, NodePath(root, model), why);
    if (int n = ColourCapitals(o->name()); n != 1)
        Add(file, path,
            fmt::format("the name holds {} of the colour capitals R, Y, C; a fence needs exactly one", n));
}

// Used for the flat figure of a wall plane and for the rider of an elevator; checkYaw is false for
// the rider.
void ContentCheck::CheckFigure(const std::string& file, fw::Transform* root, fw::Transform* figure,
                               bool checkYaw) {
    fw::SceneObject* o = figure->gameObject();
    const std::string path = NodePath(root, figure);
    if (!o->GetComponent<fw::CharacterController>())
        Add(file, path, "a flat figure needs a CharacterController");
    if (!HasComponent(o, "TriggerProxy")) Add(file, path, "a flat figure needs a TriggerProxy");
    if (!HasTrigger(o)) Add(file, path, "a flat figure needs a trigger collider");
    for (const char* child : {"Crate", "Key", "Canvas"})
        if (!figure->Find(child))
            Add(file, path, fmt::format("a flat figure needs a direct child \"{}\"", child));
    // Guarded so that a figure without a "Canvas" gets one problem from the loop above and not a
    // second one for the missing fill.
    if (figure->Find("Canvas")) {
        fw::Transform* fill = figure->Find("Canvas/fill");
        const fw::Image* image = fill ? fill->gameObject()->GetComponent<fw::Image>() : nullptr;
        if (!image || image->type() != fw::Image::Type::Filled)
            Add(file, path,
                "a flat figure needs \"Canvas/fill\", an Image of type Filled (the pick-up progress)");
    }
    CheckSkins(file, root, figure, true);
    if (!checkYaw) return;
    const float yaw = figure->eulerAngles().y;
    bool onAxis = false;
    // Both 0 and 360 are listed because the distance does not wrap around: a yaw of 359.5 is half
    // a degree from 360 but 359.5 from 0. A yaw of 91 still passes, 91.5 does not.
    for (float axis : {0.0f, 90.0f, 180.0f, 270.0f, 360.0f})
        onAxis = onAxis || std::fabs(yaw - axis) <= kYawSlack;
    if (!onAxis)
        Add(file, path,
            fmt::format(
                "the figure's yaw in the world is {:.1f}; it must be 0, 90, 180 or 270 to tell its surface",
                yaw));
}
