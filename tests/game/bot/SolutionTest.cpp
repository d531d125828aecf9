/*
 * Feeds JSON text straight to Solution::Parse, so no solution file is opened. One test reads a
 * document that uses each action and checks the resulting steps field by field; the other runs a
 * table of bad documents and compares the whole error line of each. Both go through one helper
 * that fixes the file name and the level name, which is why the expected errors all start alike
 * and why a "level" key has just one accepted value.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/bot/Solution.h"

namespace {

// The second argument is the prefix of the error lines, the third the name a "level" key must
// match. The key itself is optional: bad documents without it still get as far as their step
// errors.
std::optional<Solution> Parse(const std::string& text, std::string& error) {
    return Solution::Parse(text, "solutions/Scene_07.json", "Scene_07", error);
}

}  // namespace

TEST(SolutionTest, ReadsEveryActionAndModifier) {
    std::string error;
    auto s = Parse(R"({"level": "Scene_07", "note": "n", "steps": [
        {"walk": [1.5, -2]},
        {"walk": [3, 1, 4], "within": 0.5, "note": "up the ramp"},
        {"walk": "Crates/Crate2"},
        {"wait": 0.25},
        {"until": "crate", "timeout": 4},
        {"laydown": true},
        {"tap": "MainWindow/Root/btnNext"},
        {"window": "GiftWindow"},
        {"face": "Key"},
        {"wall": "Wall/Door2", "within": 0.4}
    ]})",
                   error);
    ASSERT_TRUE(s) << error;
    // An assert, because the checks below index up to st[9].
    ASSERT_EQ(s->steps.size(), 10u);
    const auto& st = s->steps;
    EXPECT_EQ(st[0].kind, StepKind::Walk);
    EXPECT_TRUE(st[0].hasPoint);
    EXPECT_FLOAT_EQ(st[0].point.x, 1.5f);
    // The point is flat: its y holds the level's z, so the second number of [1.5, -2] lands here.
    EXPECT_FLOAT_EQ(st[0].point.y, -2);
    // The first step gives no "within", so this is the default distance.
    EXPECT_FLOAT_EQ(st[0].within, 0.3f);
    // [x, y, z]: the height is dropped, x and z kept.
    EXPECT_FLOAT_EQ(st[1].point.x, 3);
    EXPECT_FLOAT_EQ(st[1].point.y, 4);
    EXPECT_FLOAT_EQ(st[1].within, 0.5f);
    // A target given as an object path leaves hasPoint false, and the path is kept as text.
    EXPECT_FALSE(st[2].hasPoint);
    EXPECT_EQ(st[2].path, "Crates/Crate2");
    EXPECT_EQ(st[3].kind, StepKind::Wait);
    EXPECT_FLOAT_EQ(st[3].seconds, 0.25f);
    EXPECT_EQ(st[4].kind, StepKind::Until);
    EXPECT_EQ(st[4].condition, BotCondition::Crate);
    EXPECT_FLOAT_EQ(st[4].timeout, 4);
    EXPECT_EQ(st[5].kind, StepKind::LayDown);
    EXPECT_EQ(st[6].kind, StepKind::Tap);
    EXPECT_EQ(st[6].path, "MainWindow/Root/btnNext");
    EXPECT_EQ(st[7].kind, StepKind::Window);
    EXPECT_EQ(st[7].path, "GiftWindow");
    // The index counts from 1, as the error lines do: the eighth step of the list, st[7], has
    // index 8.
    EXPECT_EQ(st[7].index, 8);
    EXPECT_EQ(st[8].kind, StepKind::Face);
    EXPECT_EQ(st[8].path, "Key");
    EXPECT_EQ(st[2].Describe(), "walk to Crates/Crate2");
    // Numbers are printed in short form, 1.5 and -2 rather than 1.500000 and -2.000000.
    EXPECT_EQ(st[0].Describe(), "walk to [1.5, -2]");
    EXPECT_EQ(st[9].kind, StepKind::Wall);
    EXPECT_EQ(st[9].path, "Wall/Door2");
    EXPECT_FLOAT_EQ(st[9].within, 0.4f);
    EXPECT_EQ(st[9].Describe(), "along the wall to Wall/Door2");
}

TEST(SolutionTest, RefusesABadFileNamingTheFileAndTheStep) {
    struct Case {
        const char* text;
        const char* error;  // the whole error line
    };
    // The cases go from the document as a whole down to single values. Steps are numbered from 1,
    // so a bad second step reads "step 2". With two actions in one step the message names "wait"
    // before "walk" although the text has them the other way round: the order is alphabetical, not
    // that of the text.
    const Case cases[] = {
        {"{\"steps\": [", "solutions/Scene_07.json: not valid JSON"},
        {"[]", "solutions/Scene_07.json: expected an object with \"steps\""},
        {"{\"steps\": []}", "solutions/Scene_07.json: \"steps\" must be a non-empty list"},
        {"{\"level\": \"Scene_08\", \"steps\": [{\"wait\": 1}]}",
         "solutions/Scene_07.json: \"level\" must be \"Scene_07\""},
        {"{\"step\": [{\"wait\": 1}]}", "solutions/Scene_07.json: unknown key \"step\" (level, note, steps)"},
        {"{\"steps\": [{\"wait\": 1}, {\"walk\": [1]}]}",
         "solutions/Scene_07.json: step 2: \"walk\" expects [x, z], [x, y, z] or an object path"},
        {"{\"steps\": [{\"face\": [1, \"2\"]}]}",
         "solutions/Scene_07.json: step 1: \"face\" expects [x, z], [x, y, z] or an object path"},
        {"{\"steps\": [{\"walk\": [1, 2], \"wait\": 1}]}",
         "solutions/Scene_07.json: step 1: two actions, \"wait\" and \"walk\""},
        {"{\"steps\": [{\"within\": 1}]}",
         "solutions/Scene_07.json: step 1: no action (walk, face, wall, wait, until, laydown, tap or "
         "window)"},
        {"{\"steps\": [{\"wlak\": [1, 2]}]}",
         "solutions/Scene_07.json: step 1: unknown key \"wlak\" (actions: walk, face, wall, wait, until, "
         "laydown, tap, window; also within, timeout, note)"},
        {"{\"steps\": [{\"wall\": 3}]}",
         "solutions/Scene_07.json: step 1: \"wall\" expects [x, z], [x, y, z] or an object path"},
        {"{\"steps\": [{\"wait\": -1}]}",
         "solutions/Scene_07.json: step 1: \"wait\" expects seconds from 0 to 180"},
        {"{\"steps\": [{\"until\": \"door\"}]}",
         "solutions/Scene_07.json: step 1: \"until\" expects \"key\", \"crate\", \"empty\" or \"control\""},
        {"{\"steps\": [{\"laydown\": 1}]}", "solutions/Scene_07.json: step 1: \"laydown\" expects true"},
        {"{\"steps\": [{\"tap\": \"btnNext\"}]}",
         "solutions/Scene_07.json: step 1: \"tap\" expects \"Window/path/below/its/root\", such as "
         "\"MainWindow/Root/btnNext\""},
        {"{\"steps\": [{\"window\": \"\"}]}",
         "solutions/Scene_07.json: step 1: \"window\" expects a window class name, such as \"EndWindow\""},
        {"{\"steps\": [{\"wait\": 1, \"within\": 2}]}",
         "solutions/Scene_07.json: step 1: \"within\" belongs to a walk or a wall step"},
        {"{\"steps\": [{\"walk\": [0, 1], \"within\": 0}]}",
         "solutions/Scene_07.json: step 1: \"within\" expects a distance above 0, up to 10"},
        {"{\"steps\": [{\"wait\": 1, \"timeout\": 0}]}",
         "solutions/Scene_07.json: step 1: \"timeout\" expects seconds above 0, up to 180"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a message left by one case cannot satisfy the next.
        std::string error;
        EXPECT_FALSE(Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}
