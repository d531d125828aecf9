// The silhouette pass: objects under a Silhouette component, seen through what hides them.
//
// After the opaque scene, the marked meshes are drawn normally while they write 1 into the
// stencil; then again, flat and blended, where the depth test fails the other way (something
// nearer is there) and the stencil is not 1. The stencil keeps the object's visible pixels and
// lets each hidden pixel take the silhouette once, so overlapping parts do not darken it twice.
// Rejected: a second pass with depth GREATER alone, which draws the object's own back parts over
// its front.
#include "engine/render/Renderer.h"
#include "engine/render/Renderer_local.h"

namespace fw {

using namespace render;

void Renderer::DrawSilhouettes(const CameraSetup& cam) {
    Gpu& g = *gpu_;
    if (g.silhouetted.empty()) return;
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    DrawInstances(g.silhouetted, cam.viewProjection, settings_.lightDirection);

    g.xray.clear();
    for (size_t i = 0; i < g.silhouetted.size(); ++i) {
        DrawItem d = g.silhouetted[i];
        const Color& c = g.silhouetteColors[i];
        // Flat: the dark colour equals the colour and its alpha 1 switches the lighting off.
        const float flat[4] = {c.r, c.g, c.b, c.a};
        for (int k = 0; k < 4; ++k) d.instance.color[k] = flat[k];
        for (int k = 0; k < 3; ++k) d.instance.dark[k] = flat[k];
        d.instance.dark[3] = 1;
        g.xray.push_back(d);
    }
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glDepthFunc(GL_GREATER);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawInstances(g.xray, cam.viewProjection, settings_.lightDirection);

    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    glDisable(GL_STENCIL_TEST);
}

}  // namespace fw
