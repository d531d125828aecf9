// Pipeline states prepared before the first frame. A software rasteriser (llvmpipe) compiles a
// GLSL program again for each blend, depth, stencil and polygon-offset combination, texture format
// and framebuffer format it meets, at the draw that first meets it: tens of milliseconds each,
// which would land in the first frame, or in the frame that first shows particles, a fading mesh
// or a model in a window. PrepareStates meets every combination the passes use with one draw of
// a zero-area triangle, which compiles the program's variant and draws nothing.
#include "engine/render/Renderer.h"
#include "engine/render/Renderer_local.h"

namespace fw {

using namespace render;

void Renderer::PrepareStates() {
    if (!gpu_) return;
    Gpu& g = *gpu_;
    const Matrix4x4 m = Matrix4x4::identity();
    const Vector3 light{0, -1, 0};

    // Meshes: one instance with a zero matrix puts every corner on one point.
    std::vector<DrawItem> items(2);
    items[1].reveal = true;
    items[0].meshKey = items[1].meshKey = MeshKey(MeshShape::Box, 2);
    const int drawCalls = counters_.drawCalls;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The opaque scene, and meshes under a Silhouette (they mark the stencil).
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    DrawInstances(items, m, light);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    DrawInstances({items[0]}, m, light);
    glDisable(GL_STENCIL_TEST);
    // Transparent meshes; models under UI objects (they blend and write depth).
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawInstances(items, m, light);
    glDepthMask(GL_FALSE);
    DrawInstances(items, m, light);
    // The silhouettes' x-ray pass.
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glDepthFunc(GL_GREATER);
    DrawInstances({items[0]}, m, light);
    glDepthFunc(GL_LEQUAL);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    glDisable(GL_STENCIL_TEST);

    // Blob shadows and particles: blended, no depth writes.
    glDisable(GL_CULL_FACE);
    const DiscInstance disc{};  // size 0
    g.discProgram.Use();
    glBindBuffer(GL_ARRAY_BUFFER, g.particleVbo);
    if (g.particleBytes < sizeof disc) {
        g.particleBytes = sizeof disc;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sizeof disc), &disc, GL_STREAM_DRAW);
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(sizeof disc), &disc);
    }
    glBindVertexArray(g.particleVao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, 1);

    // UI quads: plain, sprites (RGBA pages, as the particle disc) and text (the font atlas), on a
    // world canvas (depth-tested) and on the overlay.
    const UiVertex corner{0, 0, 0, 0, 0, 0, 0, 0, 0};
    const UiVertex tri[3] = {corner, corner, corner};
    glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);
    if (g.uiBytes < sizeof tri) g.uiBytes = sizeof tri;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.uiBytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(sizeof tri), tri);
    glBindVertexArray(g.uiVao);
    glActiveTexture(GL_TEXTURE0);
    for (const bool overlay : {false, true}) {
        if (overlay) glDisable(GL_DEPTH_TEST);
        glDepthMask(overlay ? GL_TRUE : GL_FALSE);
        g.uiSolidProgram.Use();
        glDrawArrays(GL_TRIANGLES, 0, 3);
        // Textured UI, and textured UI under a folded shade (a window's).
        for (ShaderProgram* p : {&g.uiProgram, &g.uiShadedProgram}) {
            p->Use();
            glUniform1i(p->Uniform("uTexture"), 0);
            for (const GLuint texture : {g.discTexture, g.fontTexture}) {
                if (!texture) continue;
                glBindTexture(GL_TEXTURE_2D, texture);
                glDrawArrays(GL_TRIANGLES, 0, 3);
            }
        }
    }
    // A window's model clears the depth under it alone (a scissored clear draws a quad).
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    glDisable(GL_BLEND);
    glBindVertexArray(0);
    counters_.drawCalls = drawCalls;
}

}  // namespace fw
