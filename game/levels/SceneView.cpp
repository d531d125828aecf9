#include "game/levels/SceneView.h"

#include "engine/log/Log.h"
#include "engine/scene/Transform.h"
#include "game/frame/ObjectPool.h"
#include "game/levels/GuildMgr.h"
#include "game/util/ToolMgr.h"

namespace {

// The two-digit id of a level object's name: the name without its first 6 characters, then
// without the 7 characters from index 2 on ("Scene_07(Clone)" gives "07"). A name too short for
// the rule gives what is left of it instead of failing.
std::string IdOf(const std::string& name) {
    if (name.size() <= 6) return "";
    std::string rest = name.substr(6);
    if (rest.size() > 2) rest.erase(2, 7);
    return rest;
}

}  // namespace

// The tag table. Children of the item root are compared with the rows in this order; a row's
// `wrap` makes the child's view, makes its first calls and keeps it. Rows without `wrap` belong
// to level objects whose views do not exist yet: such children are recognised (items(), the
// part check) and otherwise left alone. Wrapping a new kind is one line here, e.g.
//     {"Crate", [](SceneView& s, fw::SceneObject* o) { s.crateViews.push_back(...); }},
// plus the view's field and its place in Reset and ClearData.
const std::vector<SceneView::TagRow>& SceneView::TagTable() {
    static const std::vector<TagRow> table = {
        {"Key",
         [](SceneView& s, fw::SceneObject* o) {
             s.keyView = std::make_shared<KeyView>(o);
             s.keyView->SetData();
         }},
        {"DoorEnd",
         [](SceneView& s, fw::SceneObject* o) {
             s.EndDoor = std::make_shared<EndDoorView>(o);
             s.EndDoor->SetData();
         }},
        {"Crate",
         [](SceneView& s, fw::SceneObject* o) {
             auto crate = std::make_shared<CrateView>(o);
             crate->SetData();
             crate->Show();
             s.crateViews.push_back(std::move(crate));
         }},
        {"Scene2D",
         [](SceneView& s, fw::SceneObject* o) {
             auto plane = std::make_shared<Scene2DView>(o);
             plane->InitSceneItem();
             s.scene2DViews.push_back(std::move(plane));
         }},
        {"Elevator",
         [](SceneView& s, fw::SceneObject* o) {
             auto lift = std::make_shared<ElevatorView>(o);
             // The rider is a flat figure, which lives above this module: made as a plane's is.
             if (fw::Transform* rider = o->transform()->Find("transport/Char (2)")) {
                 if (Scene2DView::MakeFigure)
                     lift->SetRider(Scene2DView::MakeFigure(rider->gameObject()));
                 else
                     fw::Log::ErrorF("SceneView: {}: no maker for the rider \"Char (2)\"", o->name());
             }
             lift->SetData();
             s.elevatorViews.push_back(std::move(lift));
         }},
        {"Coin",
         [](SceneView& s, fw::SceneObject* o) {
             auto coin = std::make_shared<CoinView>(o);
             coin->SetData();
             s.coinList.push_back(std::move(coin));
         }},
        {"Gift",
         [](SceneView& s, fw::SceneObject* o) {
             s.gift = std::make_shared<GiftView>(o);
             s.gift->SetData();
         }},
        {"Animal",
         [](SceneView& s, fw::SceneObject* o) {
             auto animal = std::make_shared<AnimalView>(o);
             animal->SetData();
             s.animalList.push_back(std::move(animal));
         }},
    };
    return table;
}

SceneView::SceneView(fw::SceneObject* level) : go(level) {
    if (level)
        if (fw::Transform* g = level->transform()->Find("Guild"))
            guildRoot_ = fw::Handle<fw::SceneObject>(g->gameObject());
}

fw::Transform* SceneView::Tran() const {
    fw::SceneObject* o = go.Get();
    return o ? o->transform() : nullptr;
}

fw::Transform* SceneView::itemRootTran() const {
    fw::SceneObject* o = itemRoot_.Get();
    return o ? o->transform() : nullptr;
}

fw::Transform* SceneView::guildTran() const {
    fw::SceneObject* o = guildRoot_.Get();
    return o ? o->transform() : nullptr;
}

std::string SceneView::LevelName() const {
    fw::SceneObject* o = go.Get();
    return o ? o->name() : std::string("<no level>");
}

void SceneView::InitItem() {
    // Assembled once: a reused view must not wrap its objects twice (every view subscribes to
    // contacts in its constructor, so a second assembly would report each contact twice).
    if (assembled_ || cleared_) return;
    assembled_ = true;
    fw::SceneObject* root = go.Get();
    if (!root) {
        fw::Log::Error("SceneView: the level object is gone; nothing to assemble");
        return;
    }
    id = IdOf(root->name());
    const std::string rootName = "Item_" + id;
    if (fw::Transform* t = root->transform()->Find(rootName))
        itemRoot_ = fw::Handle<fw::SceneObject>(t->gameObject());
    if (fw::SceneObject* items = itemRoot_.Get()) {
        Assemble(items);
    } else {
        fw::Log::ErrorF("{}: no item root \"{}\"; the level has no key, exit door or items", root->name(),
                        rootName);
    }
    CheckParts(root);
    Guild();
}

void SceneView::Assemble(fw::SceneObject* itemRoot) {
    const auto& table = TagTable();
    for (fw::SceneObject* child : ToolMgr::FindAllFirstChild(itemRoot)) {
        for (const TagRow& row : table) {
            if (!child->CompareTag(row.tag)) continue;
            items_.push_back({row.tag, fw::Handle<fw::SceneObject>(child)});
            // Where a level has one of a kind, a later child of the same tag replaces the first.
            if (child->CompareTag("Key")) keyGo_ = fw::Handle<fw::SceneObject>(child);
            if (child->CompareTag("DoorEnd")) endDoorGo_ = fw::Handle<fw::SceneObject>(child);
            if (row.wrap) row.wrap(*this, child);
            break;
        }
    }
}

void SceneView::CheckParts(fw::SceneObject* root) {
    if (!itemRoot_.Get()) return;  // already reported as a whole
    const std::string where = root->name() + ": Item_" + id;
    if (!keyGo_.Get())
        fw::Log::ErrorF("{} has no child tagged \"Key\"; the level has no key and cannot be finished", where);
    if (!endDoorGo_.Get())
        fw::Log::ErrorF("{} has no child tagged \"DoorEnd\"; the level has no exit door", where);
}

void SceneView::Reset() {
    if (keyView) keyView->Reset();
    for (const auto& crate : crateViews) crate->Reset();
    for (const auto& plane : scene2DViews) plane->Reset();
    for (const auto& lift : elevatorViews) lift->Reset();
    for (const auto& coin : coinList) coin->Reset();
    for (const auto& animal : animalList) animal->Reset();
    // The exit door, the gift and the guide marks stay.
}

void SceneView::ClearData() {
    if (cleared_) return;  // recycling twice would hand the same level object out twice
    cleared_ = true;
    Reset();
    for (const auto& plane : scene2DViews) plane->ClearData();
    for (const auto& lift : elevatorViews) lift->ClearData();
    for (const auto& crate : crateViews) crate->ClearData();
    for (const auto& animal : animalList) animal->ClearData();
    // A collected coin is cleared already; clearing it again only hides it.
    for (const auto& coin : coinList) coin->ClearData();
    if (keyView) keyView->ClearData();
    keyView.reset();
    if (gift) gift->ClearData();
    gift.reset();
    // Dropping the views removes every contact subscription they made: the pooled level object
    // reports only through the views of its next assembly.
    crateViews.clear();
    scene2DViews.clear();
    elevatorViews.clear();
    coinList.clear();
    animalList.clear();
    items_.clear();
    keyGo_.Reset();
    endDoorGo_.Reset();
    if (fw::SceneObject* level = go.Get()) ObjectPool::Instance().Recycle(level, false);
}

fw::Vector3 SceneView::GetEndDoorPos() const {
    if (EndDoor && EndDoor->go) return EndDoor->TargetPos();
    fw::Log::ErrorF("{}: no exit door; the walk into it ends at the level's position", LevelName());
    fw::Transform* t = Tran();
    return t ? t->position() : fw::Vector3();
}

void SceneView::ChangeSkin() {
    for (const auto& plane : scene2DViews)
        if (plane->player2DView) plane->player2DView->SetSkin();
    for (const auto& lift : elevatorViews)
        if (lift->player2DView) lift->player2DView->SetSkin();
}

void SceneView::Player2dMove() {
    for (const auto& plane : scene2DViews)
        if (plane->player2DView) plane->player2DView->Update();
}

fw::SceneObject* SceneView::Mark(int stage) const {
    // A stage without a mark (a level without enough marks, reported once at assembly) shows
    // nothing; the guide itself goes on counting.
    if (stage < 0 || stage >= static_cast<int>(guildList.size())) return nullptr;
    return guildList[static_cast<size_t>(stage)].Get();
}

void SceneView::Guild() {
    fw::SceneObject* root = guildRoot_.Get();
    if (!root) return;
    guildList.clear();
    for (fw::SceneObject* mark : ToolMgr::FindAllFirstChild(root)) {
        guildList.emplace_back(mark);
        mark->SetActive(false);
    }
    if (guildList.size() < static_cast<size_t>(kGuideStages))
        fw::Log::ErrorF(
            "{}: the guide node \"Guild\" has {} marks, one per stage needs {}; the stages without "
            "one show none",
            LevelName(), guildList.size(), kGuideStages);
    const GuildMgr& guide = GuildMgr::Instance();
    if (guide.finishGuild) return;
    if (fw::SceneObject* mark = Mark(guide.guildStage)) mark->SetActive(true);
}

void SceneView::NextGuild() {
    ToolMgr& tool = ToolMgr::Instance();
    for (const auto& h : guildList)
        if (fw::SceneObject* mark = h.Get(); mark && mark->activeSelf())
            tool.SpringDisappear(mark->transform());
    if (fw::SceneObject* mark = Mark(GuildMgr::Instance().guildStage)) tool.SpringAppear(mark->transform());
}

void SceneView::FinishGuild() {
    ToolMgr& tool = ToolMgr::Instance();
    for (const auto& h : guildList)
        if (fw::SceneObject* mark = h.Get(); mark && mark->activeSelf())
            tool.SpringDisappear(mark->transform());
}

bool SceneView::HasGuideMarks() const {
    return !guildList.empty();
}
