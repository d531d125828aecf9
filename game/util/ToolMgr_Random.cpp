// ToolMgr: random choices. Every draw comes from the engine's one seeded generator, so a run with
// the same seed and inputs makes the same choices.
#include "game/util/ToolMgr.h"

fw::Random& ToolMgr::Rng() {
    return fw::Engine::Current().random();
}

int ToolMgr::Range(int min, int max) {
    return Rng().Range(min, max);
}

int ToolMgr::RangeWithMax(int min, int max) {
    if (max < min) return min;
    return Rng().Range(min, max + 1);
}

bool ToolMgr::RangeTrueOrFalse() {
    return Rng().value() >= 0.5f;
}

int ToolMgr::RandomRange(const std::vector<int>& list) {
    if (list.empty()) {
        fw::Log::Error("getrandom list is null");
        return 0;
    }
    if (list.size() == 1) return list[0];
    return RangeWithMax(list[0], list[1]);
}

int ToolMgr::RandomListValue(const std::vector<int>& list) {
    if (list.empty()) {
        fw::Log::Error("getrandom list is null");
        return 0;
    }
    return list[static_cast<size_t>(Range(0, static_cast<int>(list.size())))];
}

std::string ToolMgr::RandomRange(const std::vector<std::string>& list) {
    if (list.empty()) {
        fw::Log::Error("getrandom list is null");
        return "";
    }
    if (list.size() == 1) return list[0];
    return list[static_cast<size_t>(Range(0, static_cast<int>(list.size())))];
}

// Draw a in [0, sum of weights) and return the first element whose running sum exceeds a.
// All-zero (or negative) weights would leave no element to pick: the first is returned instead.
int ToolMgr::RandomWeightIndex(size_t count, const std::vector<int>& weights) {
    if (count == 0) {
        fw::Log::Error("getrandom list is null");
        return -1;
    }
    if (count == 1) return 0;
    if (weights.size() != count) {
        fw::Log::Error("list and weight count is unique");
        return 0;
    }
    long sum = 0;
    for (int w : weights) sum += w > 0 ? w : 0;
    if (sum <= 0) {
        fw::Log::Error("random weights are all 0; taking the first element");
        return 0;
    }
    long a = Rng().Range(0, static_cast<int>(sum));
    long running = 0;
    for (size_t i = 0; i < count; ++i) {
        running += weights[i] > 0 ? weights[i] : 0;
        if (a < running) return static_cast<int>(i);
    }
    return static_cast<int>(count - 1);
}

std::string ToolMgr::RandomColor() {
    static const char* kColors[] = {"Blue", "Green", "Red", "Yellow"};
    return kColors[Range(0, 4)];
}

std::string ToolMgr::RandomProp() {
    static const char* kProps[] = {"rocket", "ice", "bomb"};
    return kProps[Range(0, 3)];
}

int ToolMgr::MinCount(const std::vector<int>& list) {
    if (list.empty()) {
        fw::Log::Error("MinCount of an empty list; 0");
        return 0;
    }
    int m = list[0];
    for (int v : list) m = v < m ? v : m;
    return m;
}
