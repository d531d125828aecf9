#pragma once
// The game's entry point: the component on the start-up object of the main scene. When it is
// created it applies the process-wide settings; in its first frame it brings every manager up,
// synchronously and in a fixed order; every frame after that it runs the camera, level and
// character updates, in that order.

#include <vector>

#include "game/frame/Singleton.h"

class Launch : public SingletonMonoBehavior<Launch> {
  public:
    /// Creation-time settings, in order: the two start-up log lines, culture "en-US", display
    /// kept awake, vertical sync 1, CoDelegator and SoundMgr added when missing, the object kept
    /// across scene loads. Replaces the base's duplicate check: there is one start-up object.
    /// Also adds the run trace's state parts "curState", "camera" (main camera position and
    /// orthographic size) and "gold".
    void Awake() override;
    /// Removes the trace's state parts.
    void OnDestroy() override;
    /// First frame: InitClient().
    void Start() override;
    /// Every frame from the first on: CameraMgr.Update, SceneMgr.Update, PlayerMgr.OnUpdate.
    void Update() override;

    /// Switches to Loading, loads the shop and units tables, then InitLogic().
    void InitClient();
    /// Brings the managers up in their fixed order and switches to Main.
    void InitLogic();

  private:
    std::vector<int> stateProviders;  // ids of the trace state parts added in Awake
};
