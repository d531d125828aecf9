#pragma once
// The coin balance. Read from the save at start-up; every write is saved at once and announced
// with GoldChange [change, new balance].

#include "game/frame/Singleton.h"

class CurrencyMgr : public Singleton<CurrencyMgr> {
  public:
    /// Reads the balance from "Gold" (absent: 0). A value that is not an int (a text written by
    /// hand or by an old build) or is negative: an error line and 0; the save is rewritten by the
    /// next change.
    void Init();
    /// Does nothing.
    void Clear() {}

    /// The balance in coins.
    int Gold() const { return m_gold; }
    /// Stores `value` under "Gold" and sends GoldChange [value - old, value], also when unchanged.
    void SetGold(int value);

  private:
    int m_gold = 0;  // the balance
};
