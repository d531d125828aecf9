// The UI pass: canvases in their order, images, texts and UI models over the scene.
#include "engine/render/Renderer_local.h"

namespace fw {

using namespace render;

void Renderer::DrawUI(int width, int height) {
    (void)width;
    (void)height;
}

}  // namespace fw
