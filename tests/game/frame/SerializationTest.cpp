/*
 * Fixes the JSON text that Serialization writes and the way FromJson treats damaged input. A list
 * is stored under "target", a dictionary as parallel "keys" and "values" lists from which FromJson
 * rebuilds the map. Bad input is reported through the log and an empty container, not by an
 * exception, so those tests count error lines in a LogCapture. The optional second argument of
 * FromJson is a label that turns up in the error line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "game/frame/Serialization.h"

using fw::LogLevel;

namespace {
// Enums are written as their underlying number, so with the default numbering Yellow becomes 2;
// reordering the names would change stored data.
enum class Color3 { Red, Cyan, Yellow };
}

TEST(Serialization, ListsHaveExactlyTheCompactForm) {
    EXPECT_EQ(Serialization<int>({1, 2}).ToJson(), "{\"target\":[1,2]}");
    EXPECT_EQ(Serialization<int>().ToJson(), "{\"target\":[]}");
    // Floats are written in their short float form: 0.1f gives 0.1, not the longer digits it would
    // show after widening to double.
    EXPECT_EQ(Serialization<float>({0.1f, -2.5f, 1e20f}).ToJson(), "{\"target\":[0.1,-2.5,1e+20]}");
    EXPECT_EQ(Serialization<bool>({true, false}).ToJson(), "{\"target\":[true,false]}");
    EXPECT_EQ(Serialization<std::string>({"a\"b", "键"}).ToJson(), "{\"target\":[\"a\\\"b\",\"键\"]}");
    EXPECT_EQ(Serialization<Color3>({Color3::Yellow, Color3::Red}).ToJson(), "{\"target\":[2,0]}");
}

TEST(Serialization, ListsRoundTrip) {
    // Both ends of the int range must survive; the malformed cases below step one past each end.
    std::vector<int> ints = {std::numeric_limits<int>::min(), 0, std::numeric_limits<int>::max()};
    EXPECT_EQ(Serialization<int>::FromJson(Serialization<int>(ints).ToJson()).target, ints);
    std::vector<float> floats = {0.1f, std::numeric_limits<float>::max(), -0.0f};
    EXPECT_EQ(Serialization<float>::FromJson(Serialization<float>(floats).ToJson()).target, floats);
    std::vector<Color3> colors = {Color3::Cyan, Color3::Yellow};
    EXPECT_EQ(Serialization<Color3>::FromJson(Serialization<Color3>(colors).ToJson()).target, colors);
    std::vector<std::string> texts = {"", "line\nbreak", "ünï"};
    EXPECT_EQ(Serialization<std::string>::FromJson(Serialization<std::string>(texts).ToJson()).target, texts);

    // JSON has no NaN: written as null, read back as NaN.
    std::string nan = Serialization<float>({std::nanf("")}).ToJson();
    EXPECT_EQ(nan, "{\"target\":[null]}");
    auto back = Serialization<float>::FromJson(nan).target;
    ASSERT_EQ(back.size(), 1u);
    // NaN compares unequal to itself, so a plain equality check would fail here.
    EXPECT_TRUE(std::isnan(back[0]));
}

TEST(Serialization, MalformedListsGiveAnErrorLineAndAnEmptyList) {
    struct Case {
        const char* json;
        // Tells whether an error line is expected; the resulting list is empty either way.
        bool error;
    };
    // A missing or null "target" counts as an empty list and is not an error. One bad element
    // discards the whole list, so [1,"2"] does not yield [1]. Numbers are neither rounded nor
    // clamped: 1.5 is refused, and so is 2147483648, one above the int maximum.
    const Case cases[] = {
        {"not json", true},
        {"{\"target\":[1,", true},
        {"[1,2]", true},
        {"null", true},
        {"{\"target\":5}", true},
        {"{\"target\":[1,\"2\"]}", true},
        {"{\"target\":[1.5]}", true},
        {"{\"target\":[2147483648]}", true},
        {"{\"target\":[-2147483649]}", true},
        {"{\"target\":[1e300]}", true},
        {"{\"target\":[1e400]}", true},  // beyond a double: the parser's out_of_range, caught
        {"{\"target\":[-1e99999]}", true},
        {"{\"target\":[true]}", true},
        {"{}", false},
        {"{\"target\":null}", false},
        {"{\"target\":[],\"other\":1}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new capture per case starts the error count at zero.
        fw::LogCapture log;
        EXPECT_TRUE(Serialization<int>::FromJson(c.json, "list \"k\"").target.empty());
        EXPECT_EQ(log.Count(LogLevel::Error), c.error ? 1 : 0);
        if (c.error) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, "malformed JSON for list \"k\""));
        }
    }
}

TEST(Serialization, DictionariesWriteParallelKeyAndValueLists) {
    Serialization<std::string, int> d({{"a", 1}, {"b", 2}, {"c", 3}});
    EXPECT_EQ(d.ToJson(), "{\"keys\":[\"a\",\"b\",\"c\"],\"values\":[1,2,3]}");
    EXPECT_EQ(d.keys, (std::vector<std::string>{"a", "b", "c"}));
    // The extra parentheses keep the macro from splitting its argument at the comma between the
    // template arguments.
    EXPECT_EQ((Serialization<int, float>().ToJson()), "{\"keys\":[],\"values\":[]}");

    auto back = Serialization<std::string, int>::FromJson(d.ToJson());
    EXPECT_EQ(back.target, d.target);

    std::map<Color3, std::string> byColor = {{Color3::Red, "R"}, {Color3::Yellow, "Y"}};
    EXPECT_EQ(
        (Serialization<Color3, std::string>::FromJson(Serialization<Color3, std::string>(byColor).ToJson())
             .target),
        byColor);
}

TEST(Serialization, DictionaryListsOfUnequalLengthPairUpToTheShorter) {
    struct Case {
        const char* json;
        std::map<std::string, int> expected;
    };
    // Pairs are made up to the shorter length: three keys and two values give a and b, and c is
    // dropped. Absent "values" count as length zero, so nothing is paired, and none of this is
    // logged.
    const Case cases[] = {
        {"{\"keys\":[\"a\",\"b\",\"c\"],\"values\":[1,2]}", {{"a", 1}, {"b", 2}}},
        {"{\"keys\":[\"a\"],\"values\":[1,2,3]}", {{"a", 1}}},
        {"{\"keys\":[\"a\",\"b\"]}", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        fw::LogCapture log;
        EXPECT_EQ((Serialization<std::string, int>::FromJson(c.json).target), c.expected);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST(Serialization, ADuplicateDictionaryKeyKeepsTheFirstPairAndIsLogged) {
    fw::LogCapture log;
    auto s = Serialization<std::string, int>::FromJson("{\"keys\":[\"a\",\"b\",\"a\"],\"values\":[1,2,3]}");
    // The third pair (a, 3) is dropped and a keeps 1. Unlike malformed JSON, a repeated key does
    // not empty the dictionary.
    EXPECT_EQ(s.target, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "key \"a\" appears twice"));
}

TEST(Serialization, MalformedDictionariesGiveAnErrorLineAndAnEmptyDictionary) {
    // Covers a list that is not an array, elements of the wrong type in either list, a cut-off
    // document, a root that is not an object, and numbers beyond a double in either list.
    for (const char* json : {"{\"keys\":5,\"values\":[1]}", "{\"keys\":[\"a\"],\"values\":[\"x\"]}",
                             "{\"keys\":[1],\"values\":[1]}", "{\"keys\":[\"a\"],\"values\":[1]", "[]",
                             "{\"keys\":[\"a\"],\"values\":[1e400]}", "{\"keys\":[1e400],\"values\":[1]}"}) {
        SCOPED_TRACE(json);
        fw::LogCapture log;
        auto s = Serialization<std::string, int>::FromJson(json, "dictionary \"d\"");
        EXPECT_TRUE(s.target.empty());
        // A readable "keys" list must not survive when "values" is the broken half.
        EXPECT_TRUE(s.keys.empty());
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "malformed JSON for dictionary \"d\""));
    }
}
