// ToolMgr: number, time and colour texts. Everything is formatted with "." as the decimal point,
// whatever the process locale.
#include <cmath>
#include <cstdio>

#include <fmt/format.h>

#include "game/frame/RefUnits.h"
#include "game/util/ToolMgr.h"

namespace {

// "#0": the integer part rounded half away from zero. "#0.0": one decimal rounded. fmt formats
// without the locale, so the point is "." whatever the process locale says.
std::string FormatFixed(double v, int decimals) {
    std::string s = decimals == 0 ? fmt::format("{:.0f}", std::round(v)) : fmt::format("{:.1f}", v);
    if (s == "-0") s = "0";
    if (s == "-0.0") s = "0.0";
    return s;
}

}  // namespace

std::string ToolMgr::DisposeInt(int count) {
    return count < 10 ? "0" + std::to_string(count) : std::to_string(count);
}

std::string ToolMgr::GetTimeDesc(float seconds, bool containZero) {
    if (seconds == 0 && !containZero) return "--:--";
    if (!std::isfinite(seconds)) return containZero ? "00:00" : "--:--";
    long s = static_cast<long>(seconds);  // truncation toward zero
    long m = s / 60;
    long r = s % 60;
    std::string mins = std::to_string(m);
    if (s < 600) mins = "0" + mins;
    std::string secs = std::to_string(r);
    if (r <= 9) secs = "0" + secs;
    return mins + ":" + secs;
}

std::string ToolMgr::FormatTime(int seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
    return buf;
}

std::string ToolMgr::ACNum(double num, bool getFloat, int unitCount) {
    // Dividing NaN or infinity by 1000 never brings it below the limit: give its plain text.
    if (std::isnan(num)) return "NaN";
    if (std::isinf(num)) return num > 0 ? "Infinity" : "-Infinity";
    double limit = std::pow(10.0, unitCount);
    if (num < limit) return FormatFixed(num, getFloat ? 1 : 0);
    int k = 0;
    while (num >= limit) {
        num /= 1000.0;
        ++k;
    }
    bool oneDecimal = true;
    if (num >= 100) {
        double frac = num - std::floor(num);
        oneDecimal = static_cast<int>(frac * 10) > 0;
    }
    std::string text = FormatFixed(num, oneDecimal ? 1 : 0);
    if (oneDecimal && text.size() >= 2 && text.compare(text.size() - 2, 2, ".0") == 0)
        text.resize(text.size() - 2);
    return text + GetUnit(k);
}

std::string ToolMgr::GetUnit(int Units) {
    int rows = static_cast<int>(RefUnits::cacheMap.size());
    if (Units <= 0 || Units >= rows) return "";
    // GetRef logs a row that the table lacks (ids with a gap); the text is then empty.
    auto row = RefUnits::GetRef(Units - 1);
    return row ? row->Part : "";
}

std::string ToolMgr::ColorToHex(const fw::Color& c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(fw::Mathf::Clamp01(v) * 255.0f)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

fw::Color ToolMgr::HexToColor(const std::string& text) {
    fw::Color c;
    if (fw::Color::FromHex(text, c)) return c;
    fw::Log::Error("Hex " + text + " To Color Failed!");
    return fw::Color::white();
}

std::string ToolMgr::GetLangDesc(const std::string& lang) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"English", "English"},
        {"German", "Deutsch"},
        {"French", "Français"},
        {"Japanese", "日本語"},
        {"Russian", "Русский"},
        {"Spanish", "Español"},
        {"Italian", "Italiano"},
        {"Portuguese", "Português"},
        {"Korean", "한국어"},
        {"Chinese", "中文"},
        {"ChineseSimplified", "简体中文"},
        {"ChineseTraditional", "繁體中文"},
        {"Dutch", "Nederlands"},
        {"Polish", "Polski"},
        {"Turkish", "Türkçe"},
        {"Arabic", "العربية"},
        {"Thai", "ไทย"},
        {"Vietnamese", "Tiếng Việt"},
        {"Indonesian", "Bahasa Indonesia"},
    };
    for (const auto& [k, v] : kNames)
        if (lang == k) return v;
    return "English";
}

void ToolMgr::ShowRate() {
    fw::NativeBridge::CallStatic("com.aar.rate.RateUtils", "ShowRate");
    fw::Log::Info("Show Rate");
}
