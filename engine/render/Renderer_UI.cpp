// The UI pass (the UI module's canvases are drawn here once it is part of the build).
#include "engine/render/Renderer_local.h"

namespace fw {

void Renderer::DrawUI(int, int) {}
void Renderer::DrawUiBatch(const Matrix4x4&, bool) {}

}  // namespace fw
