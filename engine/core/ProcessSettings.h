#pragma once
// Process-wide settings that the game sets once at start-up and the platform layer applies: the
// number culture, whether the display may sleep, and the vertical sync count. The engine holds
// one (Engine::processSettings()); the window reads the display fields when it presents a frame.

#include <string>

namespace fw {

struct ProcessSettings {
    /// sleepTimeout value: the display never dims or sleeps while the game runs.
    static constexpr int kNeverSleep = -1;
    /// sleepTimeout value: the device's own timeout applies (the value before the game sets one).
    static constexpr int kSystemSetting = -2;

    std::string currentCulture;         // culture of number formatting and parsing; "" = invariant
    std::string currentUICulture;       // culture of looked-up resources; "" = invariant
    int sleepTimeout = kSystemSetting;  // kNeverSleep, kSystemSetting or seconds
    int vSyncCount = 0;                 // display refreshes per presented frame; 0 = no sync

    /// Sets both cultures to `name` and pins the C and C++ global locales to the classic number
    /// conventions ("." decimal point, no grouping), so that library code that reads or writes
    /// numbers through the locale (strtod, iostreams) agrees with the game's own "." formatting.
    /// Only "en-US" and "" (invariant) have these conventions; another name is refused with an
    /// error line and nothing changes. Returns whether the culture was set.
    bool SetCulture(const std::string& name);
};

}  // namespace fw
