#pragma once
// SceneMgr: which level is played, building it, and the level-wide events (restart, skip or
// completion, the exit door closing, a skin change, the key taken in a wall plane, the guide).
//
// Two counters live only in the save and are read from it on every access: the level file
// number "SCENE_ID" (1 to 25, which authored level object is built) and the level number
// "CURSCENE_ID" (from 1, never wraps). After file 25 play continues with file 4.
//
// A level is taken from the object pool, group "Scene", as "Scene_" + two digits, and wrapped
// in a SceneView (curSceneView). While no level could be built, curSceneView is null and every
// handler that works on the level does nothing.

#include <memory>

#include "game/frame/SaveKeys.h"
#include "game/frame/Singleton.h"
#include "game/levels/SceneView.h"

class SceneMgr : public Singleton<SceneMgr> {
  public:
    static constexpr const char* SCENE_ID = SaveKey::SCENE_ID;        // save key of the level file number
    static constexpr const char* CURSCENE_ID = SaveKey::CURSCENE_ID;  // save key of the level number
    static constexpr int kLastScene = 25;                             // authored level files run from 1 to 25
    static constexpr int kWrapScene = 4;                              // the file played after the last one
    static constexpr int kRateLevel = 4;  // the level number at which the rating prompt shows

    /// The level being played; null while no level could be built.
    std::unique_ptr<SceneView> curSceneView;

    SceneMgr() = default;
    ~SceneMgr();

    /// The level file number from the save ("SCENE_ID", default 1).
    int Scene() const;
    /// Stores the level file number, then sends SceneChange (no arguments).
    void SetScene(int value);
    /// The level file of the level being played (after a fallback for a saved SCENE_ID that names
    /// no level, the file built instead); 0 while no level is built.
    int BuiltScene() const { return builtScene_; }
    /// The level number from the save ("CURSCENE_ID", default 1; a stored value below 1 reads
    /// as 1).
    int CurScene() const;
    /// Stores the level number.
    void SetCurScene(int value);

    /// InitMsg(), then CreateScene(). Called once at start-up.
    void Init();
    /// Registers OnRestart, OnSkip, OnCloseDoor, OnUseItemChange, OnGetKey, OnNextStage,
    /// OnFinishGuild, in this order.
    void InitMsg();
    /// Removes the listeners InitMsg registered.
    void ClearMsg();
    /// ClearMsg().
    void Clear();

    /// Builds the level of the current file number and reports "SceneLevel". A saved file number
    /// above 25 (below 1) that names no level builds file 4 (file 1) with an error line; a level
    /// that cannot be built at all leaves curSceneView null (error line, no event).
    void CreateScene();
    /// Advances both counters (file 26 and above wraps to 4), releases the old level, builds the
    /// next one and asks for the rating prompt on reaching level number 4.
    void NextScene();
    /// Sends ShowRate (no arguments) when the level number is 4; otherwise nothing.
    void ShowRate();
    /// Reports the custom event "SceneLevel" with [level number].
    void SDKEvent();
    /// Per-frame step: the wall figures of the current level.
    void Update();

    /// Restart: the level's objects return to their initial state.
    void OnRestart();
    /// Skip (also level completion): NextScene().
    void OnSkip();
    /// CloseDoor: closes the exit door of the current level.
    void OnCloseDoor();
    /// UseItemChange: the wall figures take the new skin.
    void OnUseItemChange();
    /// GetKey: hides the level's key, taken by a wall figure.
    void OnGetKey();
    /// NextStage: shows the next guide mark.
    void OnNextStage();
    /// FinishGuild: hides the guide marks.
    void OnFinishGuild();

  private:
    fw::SceneObject* TakeLevel(int file);

    int builtScene_ = 0;  // file number of the level curSceneView wraps; 0 without one
};
