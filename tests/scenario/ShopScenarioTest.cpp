// The skin shop played through the harness: the HUD's skin button, taps on the cells and the
// buttons, and the shop's part of the trace's final state (each cell's look, the buttons, the
// preview).

#include <algorithm>
#include <string>
#include <vector>

#include "tests/scenario/ScenarioRun.h"

namespace {

constexpr const char* kShop = "ModalPanel/Win_ShopWindow/";

std::string OpenShop(double t) {
    return std::to_string(t) + " tap NormalPanel/Win_MainWindow/Root/btnSkin\n";
}

std::string TapShop(double t, const std::string& path) {
    return std::to_string(t) + " tap " + kShop + path + "\n";
}

std::vector<std::string> Prefs(const std::vector<std::string>& kv) {
    std::vector<std::string> out;
    for (const auto& p : kv) out.insert(out.end(), {"--pref", p});
    return out;
}

/// One cell's look: the item's state (0 in use, 1 usable, 2 locked), icon, in-use mark, cover.
struct Look {
    int state;
    bool icon, inUse, unknown;
    bool operator==(const Look&) const = default;
};

std::vector<Look> Looks(const nlohmann::json& shop) {
    std::vector<Look> out;
    for (const auto& c : shop["cells"])
        out.push_back(
            {c["state"].get<int>(), c["icon"].get<bool>(), c["inUse"].get<bool>(), c["unknown"].get<bool>()});
    return out;
}

std::string Describe(const std::vector<Look>& looks) {
    std::string s;
    for (const Look& l : looks)
        s += "[" + std::to_string(l.state) + (l.icon ? " icon" : "") + (l.inUse ? " inUse" : "") +
             (l.unknown ? " unknown" : "") + "] ";
    return s;
}

}  // namespace

// The four looks of a cell (in use, usable, revealed but locked, unknown) for saves with skins
// used, unlocked, revealed and not yet revealed; wearing wins over the lock.
TEST(ShopScenarioTest, CellLooksFollowTheSave) {
    const Look inUse{0, true, true, false}, usable{1, true, false, false}, revealed{2, true, false, false},
        unknown{2, false, false, true};
    struct Case {
        std::vector<std::string> prefs;
        std::vector<Look> looks;  // items 1 to 9
    } cases[] = {
        {{"UseItemID=3", "UnLockItemId2=1", "CUR_MAX_LEVELSKIN=6"},
         {usable, usable, inUse, revealed, revealed, unknown, unknown, unknown, unknown}},
        {{"UseItemID=7", "CUR_MAX_LEVELSKIN=3"},
         {usable, revealed, unknown, unknown, unknown, unknown, inUse, unknown, unknown}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefs[0]);
        scenario::Run run;
        std::vector<std::string> args = Prefs(c.prefs);
        args.insert(args.end(), {"--seconds", "1.5"});
        ASSERT_EQ(run.Go(args, OpenShop(0.5)), 0);
        const nlohmann::json shop = run.State()["shop"];
        ASSERT_TRUE(shop.is_object()) << "the shop never opened";
        EXPECT_TRUE(shop["open"].get<bool>());
        EXPECT_EQ(Looks(shop), c.looks) << Describe(Looks(shop));
        EXPECT_FALSE(shop["btnGet"].get<bool>());
        EXPECT_FALSE(shop["btnAD"].get<bool>());
        EXPECT_EQ(shop["selected"], nullptr);
        EXPECT_EQ(shop["preview"], c.prefs[0] == "UseItemID=3" ? "Skin_03" : "Skin_07");
        EXPECT_EQ(run.LogCount("error", ""), 0);
    }
}

// A revealed locked skin shows its price; buying it with enough coins pays, unlocks, wears and
// previews it; with too few the grey cover shows and the buy does nothing.
TEST(ShopScenarioTest, BuyingWithEnoughAndTooFewCoins) {
    for (int gold : {600, 300}) {
        SCOPED_TRACE(gold);
        scenario::Run run;
        std::vector<std::string> args =
            Prefs({"CUR_MAX_LEVELSKIN=5", "Gold=" + std::to_string(gold)});  // item 3 costs 500
        args.insert(args.end(), {"--seconds", "3"});
        ASSERT_EQ(run.Go(args, OpenShop(0.5) + TapShop(1.0, "Scroll/Lines/Item_3") + TapShop(2.0, "btnGet")),
                  0);
        const nlohmann::json state = run.State();
        const nlohmann::json& save = state["save"];
        const nlohmann::json& shop = state["shop"];
        EXPECT_EQ(shop["price"], "500");
        EXPECT_EQ(shop["selected"], 3);
        if (gold >= 500) {
            EXPECT_EQ(save["Gold"], gold - 500);
            EXPECT_EQ(save["UnLockItemId3"], 1);
            EXPECT_EQ(run.LogCount("info", "skin 3 claimed"), 1);
            EXPECT_EQ(run.Windows().back(), "open VellMsgTipWindow") << "the claim is confirmed";
            EXPECT_EQ(save["UseItemID"], 3);
            EXPECT_EQ(shop["preview"], "Skin_03");
            EXPECT_EQ(Looks(shop)[2], (Look{0, true, true, false}));
            EXPECT_FALSE(shop["btnGet"].get<bool>());
            const auto worn = run.Messages("UseItemChange");
            ASSERT_EQ(worn.size(), 1u);
            EXPECT_EQ(worn[0]["args"], nlohmann::json::array({3}));
        } else {
            EXPECT_TRUE(shop["grey"].get<bool>());
            EXPECT_EQ(save["Gold"], gold);
            EXPECT_FALSE(save.contains("UnLockItemId3"));
            EXPECT_EQ(run.LogCount("info", "claimed"), 0);
            EXPECT_TRUE(shop["btnGet"].get<bool>());
            EXPECT_TRUE(run.Messages("UseItemChange").empty());
        }
    }
}

// The video button under each ad mode. A ready network plays a 5 s video, during which a tap on
// another cell lands on the video; the reward unlocks and wears the skin that was selected when
// the video was asked for. Without a video the tip shows and nothing is unlocked.
TEST(ShopScenarioTest, VideoUnlockUnderEveryAdMode) {
    for (std::string mode : {"ready", "instant", "never"}) {
        SCOPED_TRACE(mode);
        scenario::Run run;
        std::vector<std::string> args = Prefs({"CUR_MAX_LEVELSKIN=6"});
        args.insert(args.end(), {"--ads", mode, "--seconds", "10"});
        const std::string input = OpenShop(0.5) + TapShop(2.5, "Scroll/Lines/Item_4") +
                                  TapShop(3.0, "btnAD") + TapShop(4.0, "Scroll/Lines/Item_5");
        ASSERT_EQ(run.Go(args, input), 0);
        const nlohmann::json state = run.State();
        const nlohmann::json& save = state["save"];
        const nlohmann::json& shop = state["shop"];
        const auto windows = run.Windows();
        const bool tipShown =
            std::find(windows.begin(), windows.end(), "open VellMsgTipWindow") != windows.end();
        if (mode == "never") {
            EXPECT_TRUE(tipShown);
            EXPECT_EQ(run.LogCount("info", "claimed"), 0);
            EXPECT_FALSE(save.contains("UnLockItemId4"));
            EXPECT_FALSE(save.contains("UseItemID"));
            EXPECT_EQ(shop["selected"], 5) << "without a video the cells stay tappable";
            continue;
        }
        EXPECT_TRUE(tipShown) << "the claim is confirmed in the tip";
        EXPECT_EQ(run.LogCount("info", "skin 4 claimed"), 1);
        EXPECT_EQ(save["UnLockItemId4"], 1);
        EXPECT_FALSE(save.contains("UnLockItemId5"));
        EXPECT_EQ(save["UseItemID"], 4);
        // Ready: the tap at 4 s fell on the video. Instant: the reward came first and the tap
        // selected skin 5, which stays locked and is previewed with its buttons.
        const bool ready = mode == "ready";
        EXPECT_EQ(shop["selected"], ready ? 4 : 5);
        EXPECT_EQ(shop["preview"], ready ? "Skin_04" : "Skin_05");
        EXPECT_EQ(shop["btnAD"].get<bool>(), !ready);
        EXPECT_EQ(run.LogCount("info", "ad_unlockSkin_Reward_Done"), 1);
    }
}
