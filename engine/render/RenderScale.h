#pragma once
// The 3D view's render scale: the share of the target's width and height the scene is drawn at
// before it is stretched over the whole target (the UI is always drawn at full resolution). A
// software rasteriser's frame cost grows with the pixels it fills, so a frame that runs over its
// budget steps the scale down; frames that stay well inside it step it back up, slowly. A fixed
// scale turns the control off.

namespace fw::render {

class RenderScale {
  public:
    static constexpr float kMinScale = 0.6f;  // below this the view looks jagged on a phone

    /// `fixed` in (0, 1] pins the scale; 0 (or less) lets frame times pick it. `budgetSeconds`
    /// is the frame time to stay within (> 0). Calling it again with the same values changes nothing.
    void Configure(float fixed, float budgetSeconds);
    /// Takes one frame's duration in seconds (stalls of 0.25 s or more, such as loading, are
    /// ignored) and returns the scale for the next frame.
    float AddFrame(float seconds);
    /// The scale now, kMinScale..1.
    float scale() const { return fixed_ > 0 ? fixed_ : scale_; }

  private:
    float fixed_ = 0;
    float budget_ = 1.0f / 60;
    float scale_ = 1;
    int over_ = 0;    // frames over budget among the recent ones
    int seen_ = 0;    // frames since the last decision
    int inside_ = 0;  // consecutive frames well inside the budget
};

}  // namespace fw::render
