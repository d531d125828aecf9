#pragma once
// One headless run of the game for a scenario test: a fresh save in a temporary folder, an input
// timeline, the harness options, and the trace read back as JSON lines.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/AppOptions.h"

namespace scenario {

class Run {
  public:
    /// A run in a folder of its own, named after the test and `tag`.
    explicit Run(const std::string& tag = "") {
        dir_ = std::filesystem::temp_directory_path() /
               ("flatwalk-scenario-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + tag);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~Run() { std::filesystem::remove_all(dir_); }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    /// Runs the game with `args` (the content, save, trace and input are added) and the timeline
    /// `input` (empty: none); returns the exit code. The trace is in lines afterwards.
    int Go(std::vector<std::string> args, const std::string& input = "") {
        args.insert(args.begin(), {"--headless", "--content", content, "--save", (dir_ / "save.db").string(),
                                   "--trace", (dir_ / "t.jsonl").string()});
        if (!input.empty()) {
            std::ofstream(dir_ / "input.txt") << input;
            args.insert(args.end(), {"--input", (dir_ / "input.txt").string()});
        }
        std::vector<const char*> argv{"flatwalk"};
        for (auto& a : args) argv.push_back(a.c_str());
        ParseResult r = ParseAppOptions(static_cast<int>(argv.size()), argv.data());
        EXPECT_TRUE(r.ok) << r.message;
        if (!r.ok) return r.exitCode;
        const int code = App::Run(r.options, "flatwalk");
        lines.clear();
        std::ifstream f(dir_ / "t.jsonl");
        for (std::string line; std::getline(f, line);) lines.push_back(nlohmann::json::parse(line));
        return code;
    }

    /// The final state line (an empty object when the trace has none).
    nlohmann::json State() const {
        return !lines.empty() && lines.back()["kind"] == "state" ? lines.back() : nlohmann::json::object();
    }
    /// The bus messages of `type`, in order.
    std::vector<nlohmann::json> Messages(const std::string& type) const {
        std::vector<nlohmann::json> out;
        for (const auto& l : lines)
            if (l["kind"] == "message" && l["type"] == type) out.push_back(l);
        return out;
    }
    /// "open X" / "close X" for every window event, in order.
    std::vector<std::string> Windows() const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l["kind"] == "window")
                out.push_back(l["action"].get<std::string>() + " " + l["name"].get<std::string>());
        return out;
    }
    /// The number of log lines at `level` containing `fragment`.
    int LogCount(const std::string& level, const std::string& fragment) const {
        int n = 0;
        for (const auto& l : lines)
            if (l["kind"] == "log" && l["level"] == level &&
                l["text"].get<std::string>().find(fragment) != std::string::npos)
                ++n;
        return n;
    }

    std::vector<nlohmann::json> lines;           // the trace of the last Go
    std::string content = FLATWALK_CONTENT_DIR;  // the content root the runs use

  private:
    std::filesystem::path dir_;
};

}  // namespace scenario
