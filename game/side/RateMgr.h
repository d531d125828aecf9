#pragma once
// The rating prompt's manager: on ShowRate (sent once, on reaching level number 4) it opens the
// rating window; ShowRate() hands over to the platform's store-rating plugin.

#include "game/frame/BoxedArgs.h"
#include "game/frame/Singleton.h"

class RateMgr : public Singleton<RateMgr> {
  public:
    /// InitMsg().
    void Init();
    /// ClearMsg().
    void Clear();
    /// Registers OnShowRate for ShowRate.
    void InitMsg();
    /// Removes it (with a new listener for the same target and method).
    void ClearMsg();
    /// ShowRate: opens the rating window; the arguments are ignored.
    void OnShowRate(const BoxedArgs& objs);
    /// Opens the rating window (nothing when it is open already).
    void ShowRateWindow();
    /// Calls "ShowRate" on the plugin class "com.aar.rate.RateUtils"; nothing is returned.
    void ShowRate();
};
