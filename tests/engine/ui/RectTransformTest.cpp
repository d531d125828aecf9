#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/ui/GridLayoutGroup.h"
#include "tests/engine/ui/UITestUtil.h"

using namespace fw;
using uitest::MakeRect;
using uitest::MakeRoot;
using uitest::Stretch;

namespace {

void ExpectNear(Vector2 a, Vector2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}
Vector2 XY(Vector3 v) {
    return {v.x, v.y};
}

class RectTransformTest : public ::testing::Test {
  protected:
    Engine engine{""};
};

}  // namespace

TEST_F(RectTransformTest, RootFitsTheDesignWidthToTheScreenAndCornersAreScreenPixels) {
    engine.SetScreenSize({375, 1000});
    auto root = MakeRoot(engine, {"NormalPanel"});
    auto* ui = root.root->GetComponent<UIRoot>();
    // 750 units across 375 pixels: half a pixel per unit, and the height follows the aspect.
    EXPECT_FLOAT_EQ(ui->scaleFactor(), 0.5f);
    ExpectNear(ui->canvasSize(), {750, 2000});
    ExpectNear(UISystem::Current().CanvasSize(), {750, 2000});

    // A 100 x 50 element anchored to the top right corner, pivot at its own top right, 10 units in.
    SceneObject* b = MakeRect(engine, "b", root.canvases[0]->transform(), {-10, -10}, {100, 50}, {1, 1});
    b->GetComponent<RectTransform>()->SetPivot({1, 1});
    b->GetComponent<RectTransform>()->SetAnchoredPosition({-10, -10});
    Vector3 c[4];
    b->GetComponent<RectTransform>()->GetWorldCorners(c);
    ExpectNear(XY(c[2]), {375 - 5, 1000 - 5});    // upper right
    ExpectNear(XY(c[0]), {375 - 55, 1000 - 30});  // lower left
    ExpectNear(*UISystem::Current().ScreenCenterOf("NormalPanel/b"), {375 - 30, 1000 - 17.5f});
    EXPECT_FALSE(UISystem::Current().ScreenCenterOf("NormalPanel/nothing").has_value());
}

TEST_F(RectTransformTest, AnchoredPositionsSurviveAScreenChange) {
    engine.SetScreenSize({750, 1334});
    auto root = MakeRoot(engine, {"NormalPanel"});
    SceneObject* top =
        MakeRect(engine, "top", root.canvases[0]->transform(), {0, -100}, {200, 80}, {0.5f, 1});
    SceneObject* bar = Stretch(engine, "bar", root.canvases[0]->transform());
    bar->GetComponent<RectTransform>()->SetAnchorMin({0, 0});
    bar->GetComponent<RectTransform>()->SetAnchorMax({1, 0});
    bar->GetComponent<RectTransform>()->SetSizeDelta({-20, 60});
    ExpectNear(XY(top->transform()->position()), {375, 1334 - 100});

    // A taller screen at the same width: the canvas grows to 1500 units; the top element stays
    // 100 units below the top edge, the stretched bar keeps its 10-unit margins.
    engine.SetScreenSize({750, 1500});
    engine.Frame(1 / 60.f);
    EXPECT_NEAR(top->transform()->position().y, 1500 - 100, 1e-3f);
    ExpectNear(top->GetComponent<RectTransform>()->anchoredPosition(), {0, -100});
    ExpectNear(bar->GetComponent<RectTransform>()->size(), {730, 60});
}

TEST_F(RectTransformTest, PrefabPositionsFollowTheParentTheyEndUpUnder) {
    LogCapture log;
    UISystem::RegisterComponents();
    auto root = MakeRoot(engine, {"NormalPanel"});
    // A window-like prefab built at the scene root (where its stretched root has no size), then
    // put on the canvas without keeping its world pose: its corner button must land in the corner.
    nlohmann::json node = nlohmann::json::parse(R"({
        "name": "Win",
        "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
        "children": [{"name": "btn", "active": false,
                      "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
                                      "pivot": [0, 1], "anchoredPosition": [20, -30], "sizeDelta": [100, 40]}]}]
    })");
    SceneObject* win = engine.resources().InstantiateNode(node, engine.scene(), nullptr, "test");
    ASSERT_NE(win, nullptr);
    win->transform()->SetParent(root.canvases[0]->transform(), false);
    SceneObject* btn = win->transform()->Find("btn")->gameObject();
    // The upper-left corner of the button is 20 right of the left edge and 30 below the top.
    Vector3 c[4];
    btn->GetComponent<RectTransform>()->GetWorldCorners(c);
    ExpectNear(XY(c[1]), {20, 1334 - 30});
    ExpectNear(btn->GetComponent<RectTransform>()->anchoredPosition(), {20, -30});

    // A world canvas on a model keeps the node's position: its parent has no rectangle.
    SceneObject* model = engine.scene().CreateObject("Char");
    nlohmann::json ring = nlohmann::json::parse(R"({"name": "Canvas", "position": [0, 2, 0.5],
        "components": [{"type": "RectTransform"}, {"type": "Canvas", "renderMode": "World"}]})");
    SceneObject* canvas =
        engine.resources().InstantiateNode(ring, engine.scene(), model->transform(), "test");
    engine.Frame(1 / 60.f);
    EXPECT_FLOAT_EQ(canvas->transform()->localPosition().y, 2);
    EXPECT_EQ(UISystem::Current().WorldCanvases().size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// A grid lays its shown children out row by row from the top, rows centred; hidden children
// take no cell, so the ones after them close up.
TEST(GridLayoutGroupTest, ShownChildrenFillTheCellsRowByRow) {
    fw::Engine engine{""};
    uitest::Root root = uitest::MakeRoot(engine, {"Canvas"});
    fw::SceneObject* list =
        uitest::MakeRect(engine, "List", root.canvases[0]->transform(), {0, 0}, {400, 400});
    auto* grid = list->AddComponent<fw::GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {20, 10};
    grid->columns = 3;
    grid->paddingTop = 5;
    std::vector<fw::RectTransform*> cells;
    for (const char* n : {"a", "b", "c", "d", "e"})
        cells.push_back(uitest::MakeRect(engine, n, list->transform(), {0, 0}, {10, 10})
                            ->GetComponent<fw::RectTransform>());
    cells[1]->gameObject()->SetActive(false);
    grid->Arrange();
    struct Want {
        int cell;
        fw::Vector2 pos;
    } wants[] = {{0, {-120, -30}}, {2, {0, -30}}, {3, {120, -30}}, {4, {-120, -90}}};
    for (const Want& w : wants) {
        SCOPED_TRACE(w.cell);
        EXPECT_EQ(cells[w.cell]->anchorMin(), fw::Vector2(0.5f, 1.0f));
        EXPECT_NEAR(cells[w.cell]->anchoredPosition().x, w.pos.x, 1e-4);
        EXPECT_NEAR(cells[w.cell]->anchoredPosition().y, w.pos.y, 1e-4);
        EXPECT_EQ(cells[w.cell]->sizeDelta(), fw::Vector2(100, 50));
    }
}
