// The wall-plane content agrees with itself: the flat figure wears every skin the character has,
// and the doors of the shipped levels name their colour (or none) as the door rule reads it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/objects/DoorView.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

json Read(const fs::path& p) {
    std::ifstream f(p);
    return json::parse(f);
}

std::vector<std::string> SkinNames(const json& prefab) {
    std::vector<std::string> names;
    for (const json& c : prefab.value("children", json::array()))
        if (c.value("tag", "") == "Skin") names.push_back(c.value("name", ""));
    return names;
}

/// Every node below `n` made from a door kit piece, with its name and kit.
void Doors(const json& n, std::vector<std::pair<std::string, std::string>>& out) {
    const std::string prefab = n.value("prefab", "");
    if (prefab.rfind("Prefab/Kit/WallDoor", 0) == 0 || prefab == "Prefab/Kit/Hatch")
        out.emplace_back(n.value("name", ""), prefab);
    for (const json& c : n.value("children", json::array())) Doors(c, out);
}

}  // namespace

TEST(WallContentTest, TheFlatFigureWearsEverySkinOfTheCharacter) {
    const fs::path root = FLATWALK_CONTENT_DIR;
    const auto skins = SkinNames(Read(root / "Prefab/Player/Char.json"));
    ASSERT_EQ(skins.size(), 9u);
    EXPECT_EQ(SkinNames(Read(root / "Prefab/Kit/Player2D.json")), skins)
        << "run scripts/make-flat-figure after changing the character's skins";
}

TEST(WallContentTest, EveryLevelDoorNamesItsColourAsTheRuleReadsIt) {
    const fs::path dir = fs::path(FLATWALK_CONTENT_DIR) / "Prefab/Scene";
    int doors = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() != ".json") continue;
        std::vector<std::pair<std::string, std::string>> found;
        Doors(Read(e.path()), found);
        for (const auto& [name, kit] : found) {
            ++doors;
            const std::string where = e.path().filename().string() + ": " + name;
            static const std::regex lock("Prefab/Kit/WallDoorLock([RCY])");
            std::smatch m;
            if (std::regex_match(kit, m, lock)) {
                // A laser door: "Lock" in the name and exactly its own colour's capital.
                EXPECT_NE(name.find("Lock"), std::string::npos) << where;
                EXPECT_EQ(DoorView::ColorOf(name, ColorType::Red), DoorView::ColorOf(m[1].str())) << where;
                EXPECT_EQ(name.find_first_of("RCY"), name.find_last_of("RCY"))
                    << where << ": one colour letter";
            } else {
                // An open door: no "Lock", no colour letter that a button could match.
                EXPECT_EQ(name.find("Lock"), std::string::npos) << where;
                EXPECT_EQ(name.find_first_of("RCY"), std::string::npos) << where;
            }
        }
    }
    EXPECT_GE(doors, 10);
}
