// The shipped shop table keeps what the code relies on: every row's item id is its skin id, since
// the level end window sends the skin id it shows where an item id is expected.
#include <gtest/gtest.h>

#include <set>

#include "engine/log/Log.h"
#include "game/frame/RefDataMgr.h"
#include "game/frame/RefShop.h"
#include "tests/game/frame/GameFixture.h"

class ShopContentTest : public GameFixture {};

TEST_F(ShopContentTest, EveryShippedRowHasItsItemIdEqualToItsSkinId) {
    fw::LogCapture log;
    RefDataMgr::Instance().InitBasic();
    EXPECT_EQ(log.Count(fw::LogLevel::Error), 0);
    ASSERT_FALSE(RefShop::cacheMap.empty());
    std::set<int> skins;
    for (const auto& [id, row] : RefShop::cacheMap) {
        EXPECT_EQ(row->ItemId, row->SkinId) << "shop row " << id;
        skins.insert(row->SkinId);
    }
    // Skin ids run from 1 without gaps: the window and the character have a model for each.
    EXPECT_EQ(*skins.begin(), 1);
    EXPECT_EQ(*skins.rbegin(), static_cast<int>(skins.size()));
}
