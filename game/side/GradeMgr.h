#pragma once
// The player grade and its experience. Only the grade is saved ("Grade", default 1); experience
// starts at 0 each run. The ceiling of a grade is 100 experience per grade.

#include "game/frame/Singleton.h"

class GradeMgr : public Singleton<GradeMgr> {
  public:
    /// Reads the grade from the save and derives the experience ceiling.
    void Init();
    /// Does nothing.
    void Clear() {}

    /// The grade.
    int Grade() const { return grade; }
    /// Stores the grade and sends GradeChange [change, new grade].
    void SetGrade(int value);
    /// Experience towards the next grade.
    int Exp() const { return exp; }
    /// Sets the experience and sends ExpChange [change, experience, ceiling].
    void SetExp(int value);
    /// Experience needed for the next grade.
    int MaxExp() const { return maxExp; }

  private:
    static int CeilingOf(int grade) { return grade * 100; }

    int grade = 1;     // saved under "Grade"
    int exp = 0;       // this run's experience
    int maxExp = 100;  // ceiling of `grade`
};
