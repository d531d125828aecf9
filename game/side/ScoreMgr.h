#pragma once
// The score of the current run and the best score, saved as the task counter "BestScore".

#include "game/frame/Singleton.h"

class ScoreMgr : public Singleton<ScoreMgr> {
  public:
    /// Reads the best score from the save.
    void Init();
    /// Does nothing.
    void Clear() {}

    /// This run's score.
    int Score() const { return score; }
    /// Sets the score and sends ScoreChange [change, new score]; a new best is saved and sends
    /// TaskValueChange [TaskType::BestScore].
    void SetScore(int value);
    /// The best score so far.
    int BestScore() const { return bestScore; }

  private:
    int score = 0;      // this run
    int bestScore = 0;  // saved under "BestScore"
};
