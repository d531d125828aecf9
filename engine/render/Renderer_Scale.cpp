// The scaled 3D view: the scene (and the world-space canvases, which test against its depth) is
// drawn into a framebuffer of the scaled size, then stretched over the target as one linearly
// filtered quad through the UI program, and the overlay UI is drawn on top at the target's own
// resolution. (A framebuffer blit does the same in OpenGL ES 3.0, but llvmpipe runs it at several
// times the cost of the quad.)
#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Renderer_local.h"
#include "engine/render/UiBatch.h"

namespace fw {

using render::UiVertex;

bool Renderer::BeginScaledView(int width, int height) {
    Gpu::ScaledView& v = gpu_->scaled;
    v.active = false;
    const float s = std::clamp(viewScale_, render::RenderScale::kMinScale, 1.0f);
    const int w = std::max(1, int(std::lround(width * s))), h = std::max(1, int(std::lround(height * s)));
    if (w >= width && h >= height) return false;
    if (w > v.width || h > v.height || !v.fbo) {
        // Storage only grows (a smaller view uses a corner of it), so a changing scale does not
        // reallocate every frame.
        ReleaseScaledView();
        v.width = std::max(w, v.width);
        v.height = std::max(h, v.height);
        glGenFramebuffers(1, &v.fbo);
        glGenTextures(1, &v.colour);
        glGenRenderbuffers(1, &v.depth);
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glBindFramebuffer(GL_FRAMEBUFFER, v.fbo);
        glBindTexture(GL_TEXTURE_2D, v.colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, v.width, v.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, v.colour, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, v.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, v.width, v.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, v.depth);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        if (!complete) {
            Log::ErrorF("renderer: no {} x {} framebuffer for the scaled view; drawing at full size", v.width,
                        v.height);
            ReleaseScaledView();
            settings_.renderScale = 1;  // do not retry every frame
            return false;
        }
    }
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &v.target);
    glBindFramebuffer(GL_FRAMEBUFFER, v.fbo);
    glViewport(0, 0, w, h);
    v.drawWidth = w;
    v.drawHeight = h;
    v.targetWidth = width;
    v.targetHeight = height;
    v.active = true;
    return true;
}

void Renderer::FinishScaledView() {
    Gpu& g = *gpu_;
    Gpu::ScaledView& v = g.scaled;
    if (!v.active) return;
    v.active = false;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(v.target));
    glViewport(0, 0, v.targetWidth, v.targetHeight);

    // The view's corner of the texture over the whole target, in target pixels.
    const float tw = float(v.targetWidth), th = float(v.targetHeight);
    const float u = float(v.drawWidth) / float(v.width), t = float(v.drawHeight) / float(v.height);
    const UiVertex quad[6] = {{0, 0, 0, 0, 0, 255, 255, 255, 255},   {tw, 0, 0, u, 0, 255, 255, 255, 255},
                              {tw, th, 0, u, t, 255, 255, 255, 255}, {0, 0, 0, 0, 0, 255, 255, 255, 255},
                              {tw, th, 0, u, t, 255, 255, 255, 255}, {0, th, 0, 0, t, 255, 255, 255, 255}};
    if (!v.quadVao) {
        glGenVertexArrays(1, &v.quadVao);
        glGenBuffers(1, &v.quadVbo);
        glBindVertexArray(v.quadVao);
        glBindBuffer(GL_ARRAY_BUFFER, v.quadVbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), reinterpret_cast<void*>(20));
    }
    glBindVertexArray(v.quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, v.quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    g.uiProgram.Use();
    const Matrix4x4 proj = Matrix4x4::Ortho(0, tw, 0, th, -1, 1);
    glUniformMatrix4fv(g.uiProgram.Uniform("uProj"), 1, GL_FALSE, proj.m);
    glUniform1i(g.uiProgram.Uniform("uTexture"), 0);
    glUniform1i(g.uiProgram.Uniform("uAlphaTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, v.colour);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++counters_.drawCalls;
}

void Renderer::ReleaseScaledView() {
    Gpu::ScaledView& v = gpu_->scaled;
    if (v.fbo) glDeleteFramebuffers(1, &v.fbo);
    if (v.colour) glDeleteTextures(1, &v.colour);
    if (v.depth) glDeleteRenderbuffers(1, &v.depth);
    if (v.quadVao) glDeleteVertexArrays(1, &v.quadVao);
    if (v.quadVbo) glDeleteBuffers(1, &v.quadVbo);
    v = {};
}

}  // namespace fw
