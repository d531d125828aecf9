#pragma once
// The daily sign-in: the date of the last sign-in ("LastSignedTime", text "YYYY-MM-DD"), the
// days since then, the sign-in day counter (task counter "SignInDay") and the week's list of
// sign-in days.

#include <chrono>
#include <string>
#include <vector>

#include "game/frame/Singleton.h"

class SignMgr : public Singleton<SignMgr> {
  public:
    /// One day of the sign-in week.
    struct SignInfo {
        int day = 1;            // 1 to 7
        bool isSigned = false;  // already signed in this week
    };

    /// Reads the last sign-in date (a text that is not a date: an error line and yesterday) and
    /// computes the days since then; builds the week's list.
    void Init();
    /// Does nothing.
    void Clear() {}

    /// Whole days from the last sign-in to today (0 when signed in today).
    int IntervalDays() const { return intervalDays; }
    /// True when the player has not signed in today.
    bool CanSign() const { return intervalDays > 0; }
    /// Days signed in so far.
    int SignInDay() const { return signInDay; }
    /// The seven days of the current sign-in week.
    const std::vector<SignInfo>& SignList() const { return signList; }
    /// Signs in today: saves today's date and the next day count, rebuilds the list, sends
    /// SignDayChange [day] and TaskValueChange [TaskType::SignInDay]. False (nothing changes)
    /// when already signed in today.
    bool Sign();

    /// Today's local date.
    static std::chrono::year_month_day Today();
    /// "YYYY-MM-DD".
    static std::string DateText(const std::chrono::year_month_day& date);
    /// Parses "YYYY-MM-DD" (a valid calendar date); false for anything else.
    static bool ParseDate(const std::string& text, std::chrono::year_month_day& out);

  private:
    void BuildList();

    int intervalDays = 1;            // days since the last sign-in
    int signInDay = 0;               // saved under "SignInDay"
    std::vector<SignInfo> signList;  // the current week
};
