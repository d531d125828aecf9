/*
 * Works out whether today's sign-in is open by comparing a saved local date with today's. Init
 * loads the date and the day counter; Sign closes today's sign-in, saves both and sends the
 * messages. Both end in BuildList, which derives the week's list from the counter and CanSign, so
 * those two must be current before it runs.
 */
#include "game/side/SignMgr.h"

#include <cstdio>
#include <ctime>

#include "engine/log/Log.h"
#include "game/frame/LocalSave.h"
#include "game/frame/SaveKeys.h"
#include "game/frame/Send.h"
#include "game/side/TaskType.h"

namespace {
constexpr int kWeekDays = 7;
}

std::chrono::year_month_day SignMgr::Today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, hence the two additions.
    return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                       std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                       std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

std::string SignMgr::DateText(const std::chrono::year_month_day& date) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return buf;
}

bool SignMgr::ParseDate(const std::string& text, std::chrono::year_month_day& out) {
    int y = 0;
    unsigned m = 0, d = 0;
    int consumed = 0;
    // %n stores how many characters were read and is not counted in the result, so three means
    // year, month and day were all found.
    if (std::sscanf(text.c_str(), "%4d-%2u-%2u%n", &y, &m, &d, &consumed) != 3) return false;
    // Refuses trailing text: "2024-03-05x" stops after 10 characters, but the text has 11.
    if (consumed != static_cast<int>(text.size())) return false;
    std::chrono::year_month_day date{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
    // Refuses impossible dates such as 30 February; `out` is written only after this check.
    if (!date.ok()) return false;
    out = date;
    return true;
}

void SignMgr::Init() {
    using namespace std::chrono;
    year_month_day today = Today();
    // Never signed in: the last sign-in counts as yesterday, so today's sign-in is open.
    year_month_day yesterday{sys_days{today} - days{1}};
    std::string saved = LocalSave::GetString(SaveKey::LastSignedTime, DateText(yesterday));
    year_month_day last = yesterday;
    if (!ParseDate(saved, last)) {
        fw::Log::Error("SignMgr: LastSignedTime \"" + saved + "\" is not a date; using " +
                       DateText(yesterday));
        last = yesterday;
    }
    // Counting in sys_days crosses month ends correctly: from 28 February to 1 March 2024 is 2
    // days. A saved date later than today gives a negative count, which CanSign treats as not
    // open.
    intervalDays = static_cast<int>((sys_days{today} - sys_days{last}).count());
    signInDay = LocalSave::GetInt(TaskType::SignInDay, SaveDefault::TaskCounter);
    BuildList();
}

bool SignMgr::Sign() {
    if (!CanSign()) return false;
    LocalSave::SetString(SaveKey::LastSignedTime, DateText(Today()));
    // Must precede BuildList, which asks CanSign whether a finished week is still on show.
    intervalDays = 0;
    ++signInDay;
    // The task listener reads this counter from the save, so it is written before the messages go
    // out.
    LocalSave::SetInt(TaskType::SignInDay, signInDay);
    BuildList();
    Send::SendMsg(SendType::SignDayChange, {signInDay});
    Send::SendMsg(SendType::TaskValueChange, {TaskType::SignInDay});
    return true;
}

void SignMgr::BuildList() {
    // Days signed in the current week: a full week shows all seven, unless today opens a new one.
    int inWeek = signInDay % kWeekDays;
    // With 7 days signed the remainder is 0: after signing today all seven show as signed, while
    // on the next day the list starts empty. With 9 days, the first two are signed.
    if (inWeek == 0 && signInDay > 0 && !CanSign()) inWeek = kWeekDays;
    signList.clear();
    for (int d = 1; d <= kWeekDays; ++d) signList.push_back({d, d <= inWeek});
}
