#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/Renderer_local.h"
#include "engine/render/Shaders.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"

namespace fw {

using namespace render;

void render::PointInstanceAttributes(size_t offset) {
    // Seven vec4 (the model matrix's columns, colour, plane, dark colour), then the face mask.
    for (int k = 0; k < 7; ++k)
        glVertexAttribPointer(GLuint(2 + k), 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<void*>(uintptr_t(offset + size_t(k) * 16)));
    glVertexAttribPointer(9, 1, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<void*>(uintptr_t(offset + offsetof(MeshInstance, hiddenFaces))));
}

namespace {

/// A texture of `levels` (level 0 `w` x `h`, each next one half the size), one channel or RGBA.
GLuint MakeTexture(int w, int h, bool oneChannel, const std::vector<const void*>& levels) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum internal = oneChannel ? GL_R8 : GL_RGBA8, format = oneChannel ? GL_RED : GL_RGBA;
    for (size_t i = 0; i < levels.size(); ++i) {
        glTexImage2D(GL_TEXTURE_2D, GLint(i), GLint(internal), w, h, 0, format, GL_UNSIGNED_BYTE, levels[i]);
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
    }
    const bool mipmaps = levels.size() > 1;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels.size()) - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    return t;
}

/// A VAO of the unit quad's corners (location 0) and two vec4 instance attributes (1, 2) from `vbo`.
GLuint MakeQuadVao(GLuint cornerVbo, GLuint vbo) {
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, cornerVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    for (int i = 0; i < 2; ++i) {
        glEnableVertexAttribArray(1 + i);
        glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(uintptr_t(i * 16)));
        glVertexAttribDivisor(1 + i, 1);
    }
    glBindVertexArray(0);
    return vao;
}

}  // namespace

GpuMesh& Renderer::Gpu::Mesh(int key) {
    auto it = meshes.find(key);
    if (it != meshes.end()) return it->second;
    const auto shape = MeshShape(key % kMeshDetailStep / 1000);
    const int segments = key / kMeshDetailStep;
    const MeshData data =
        BuildPrimitiveMesh(shape, float(key % 1000) / 20.0f, segments ? segments : kRoundSegments);
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(12));
    glGenBuffers(1, &m.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * 2), data.indices.data(),
                 GL_STATIC_DRAW);
    m.indexCount = GLsizei(data.indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    for (int i = 2; i <= 9; ++i) {
        glEnableVertexAttribArray(GLuint(i));
        glVertexAttribDivisor(GLuint(i), 1);
    }
    PointInstanceAttributes(0);
    glBindVertexArray(0);
    return meshes.emplace(key, m).first->second;
}

Renderer::Renderer(Engine& engine) : engine_(engine) {}

Renderer::~Renderer() {
    Stop();
}

bool Renderer::Start() {
    if (gpu_) return true;
#ifndef __EMSCRIPTEN__
    const int version = epoxy_gl_version();
    if (version < 33) {
        Log::ErrorF("renderer: needs OpenGL 3.3 (the context offers {}); nothing is drawn",
                    version ? std::to_string(version / 10) + "." + std::to_string(version % 10) : "none");
        return false;
    }
#endif
    auto g = std::make_unique<Gpu>(settings_.programCachePath);
    ProgramCache* cache = &g->programCache;
    g->meshProgram.Define("mesh", shaders::kMeshVertex, shaders::kMeshFragment, cache);
    g->revealProgram.Define("reveal", shaders::kMeshVertex, shaders::kRevealFragment, cache);
    g->discProgram.Define("disc", shaders::kDiscVertex, shaders::kDiscFragment, cache);
    g->uiProgram.Define("ui", shaders::kUiVertex, shaders::kUiFragment, cache);
    g->uiSolidProgram.Define("ui solid", shaders::kUiVertex, shaders::kUiSolidFragment, cache);
    g->uiShadedProgram.Define("ui shaded", shaders::kUiVertex, shaders::kUiShadedFragment, cache);
#ifdef __EMSCRIPTEN__
    // The browser compiles in its GPU process: the UI's programs, which every frame draws with,
    // are handed to it now, so that they compile while this thread goes on to the first frame.
    g->meshProgram.Begin();
    g->uiProgram.Begin();
    g->uiSolidProgram.Begin();
#endif
    // The others are built at first use; the mesh program, which every scene draws with, shows
    // now whether this context builds programs at all.
    if (!g->meshProgram.Build()) {
        Log::Error("renderer: a shader failed to build; nothing is drawn");
        return false;
    }
    glGenBuffers(1, &g->instanceVbo);
    glGenBuffers(1, &g->cornerVbo);
    const float corners[12] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, g->cornerVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glGenBuffers(1, &g->shadowVbo);
    glGenBuffers(1, &g->particleVbo);
    g->shadowVao = MakeQuadVao(g->cornerVbo, g->shadowVbo);
    g->particleVao = MakeQuadVao(g->cornerVbo, g->particleVbo);

    glGenVertexArrays(1, &g->uiVao);
    glBindVertexArray(g->uiVao);
    glGenBuffers(1, &g->uiVbo);
    glBindBuffer(GL_ARRAY_BUFFER, g->uiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), reinterpret_cast<void*>(20));
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    g->whiteTexture = MakeTexture(1, 1, false, {white});
    g->ui.SetSolidTexture(g->whiteTexture);
    g->worldUi.SetSolidTexture(g->whiteTexture);
    // A soft white disc for particles drawn in the UI.
    constexpr int kDisc = 32;
    std::vector<uint8_t> disc(kDisc * kDisc * 4, 255);
    for (int y = 0; y < kDisc; ++y)
        for (int x = 0; x < kDisc; ++x) {
            const float dx = (x + 0.5f) / kDisc * 2 - 1, dy = (y + 0.5f) / kDisc * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            disc[(y * kDisc + x) * 4 + 3] = uint8_t(255 * Mathf::Clamp01((1 - r) / 0.45f));
        }
    g->discTexture = MakeTexture(kDisc, kDisc, false, {disc.data()});
    // The baked font (atlas, mipmaps, metrics): nothing to rasterise here. Once the GPU holds the
    // atlas, the CPU copy goes.
    if (!fontLoaded_) LoadFont();
    g->font = std::move(loadedFont_);
    fontLoaded_ = false;
    if (g->font) {
        std::vector<const void*> levels;
        for (const auto& level : g->font->mipLevels()) levels.push_back(level.data());
        g->fontTexture = MakeTexture(g->font->atlasWidth(), g->font->atlasHeight(), true, levels);
        g->font->ReleasePixels();
    }

    gpu_ = std::move(g);
    drawHook_ = engine_.AddHook(FrameStage::Draw, [this] {
        // The time from one drawn frame to the next is what the render scale keeps in budget.
        const double now =
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        scale_.Configure(settings_.renderScale, settings_.frameBudget);
        viewScale_ = lastDrawAt_ > 0 ? scale_.AddFrame(float(now - lastDrawAt_)) : scale_.scale();
        lastDrawAt_ = now;
        const Vector2 s = engine_.screenSize();
        DrawFrame(int(s.x), int(s.y));
    });
    return true;
}

void Renderer::LoadFont() {
    if (gpu_) return;
    const std::string fontPath = settings_.fontPath.empty()
                                     ? (engine_.resources().root() / "Font" / "ui.font").string()
                                     : settings_.fontPath;
    const bool trueType = fontPath.size() >= 4 && fontPath.compare(fontPath.size() - 4, 4, ".ttf") == 0;
    loadedFont_ = trueType ? Font::Load(fontPath) : Font::LoadBaked(fontPath);
    fontLoaded_ = true;
}

void Renderer::Stop() {
    if (!gpu_) return;
    engine_.RemoveHook(drawHook_);
    drawHook_ = 0;
    lastDrawAt_ = 0;
    ReleaseScaledView();
    Gpu& g = *gpu_;
    for (auto& [key, m] : g.meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    const GLuint buffers[] = {g.instanceVbo, g.cornerVbo, g.shadowVbo, g.particleVbo, g.uiVbo};
    glDeleteBuffers(GLsizei(std::size(buffers)), buffers);
    const GLuint vaos[] = {g.shadowVao, g.particleVao, g.uiVao};
    glDeleteVertexArrays(GLsizei(std::size(vaos)), vaos);
    glDeleteTextures(1, &g.whiteTexture);
    glDeleteTextures(1, &g.discTexture);
    if (g.fontTexture) glDeleteTextures(1, &g.fontTexture);
    g.sprites.Release();
    g.meshProgram.Release();
    g.revealProgram.Release();
    g.discProgram.Release();
    g.uiProgram.Release();
    g.uiSolidProgram.Release();
    g.uiShadedProgram.Release();
    g.programCache.Save();  // the binaries of the programs built in this run, for the next
    gpu_.reset();
}

void Renderer::DrawFrame(int width, int height) {
    if (!gpu_ || width <= 0 || height <= 0) return;
    counters_ = {};
    gpu_->instanceOrphan = true;
    if (!BeginScaledView(width, height)) glViewport(0, 0, width, height);
    const Gpu::ScaledView& v = gpu_->scaled;
    // The overlay is collected first, so that the last full-screen shade in it can be mixed into
    // everything drawn before it (the scaled view is stretched by a program that must not mix
    // again, so it keeps the shade). A one-off screenshot collects it after the scene instead:
    // its first use of each sprite decodes and uploads it, milliseconds the rasteriser then
    // spends drawing the scene already handed over.
    foldedQuad_ = SIZE_MAX;
    const bool overlayFirst = !oneOffCapture_;
    if (overlayFirst) {
        CollectOverlay(width, height);
        if (settings_.foldFullScreenShade && !v.active)
            if (const auto cover = gpu_->ui.LastFullScreenQuad(float(width), float(height))) {
                foldedQuad_ = cover->first;
                SetShadeFold({cover->r / 255.0f, cover->g / 255.0f, cover->b / 255.0f, 1}, cover->a / 255.0f);
                counters_.foldedShades = 1;
            }
    }
    DrawScene(v.active ? v.drawWidth : width, v.active ? v.drawHeight : height);
    // A capture is read back at once: handing the scene's draws over now (and the opaque pass
    // before them, in DrawView) lets a threaded software rasteriser draw them while the rest is
    // collected and its programs built. A frame that is shown keeps one batch: each flush makes
    // the rasteriser reload the target.
    if (flushSceneFirst_) glFlush();
    if (!overlayFirst) CollectOverlay(width, height);
    DrawUI(width, height);  // finishes the scaled view before the overlay
    FinishScaledView();     // (when there was no UI to draw)
    if (shadeFold_[3] > 0) SetShadeFold({0, 0, 0, 1}, 0);
    glBindVertexArray(0);
}

void Renderer::SetShadeFold(const Color& rgb, float alpha) {
    Gpu& g = *gpu_;
    shadeFold_[0] = rgb.r * alpha, shadeFold_[1] = rgb.g * alpha, shadeFold_[2] = rgb.b * alpha;
    shadeFold_[3] = alpha;
    for (ShaderProgram* p : {&g.meshProgram, &g.revealProgram, &g.discProgram, &g.uiSolidProgram}) {
        p->Use();
        glUniform4fv(p->Uniform("uShade"), 1, shadeFold_);
    }
    // The shaded UI program scales its vertex colour and adds the shade after the texture. It
    // draws the textured UI while a fold is on (the plain UI program never mixes).
    if (alpha > 0) {
        g.uiShadedProgram.Use();
        glUniform4f(g.uiShadedProgram.Uniform("uShade"), 0, 0, 0, alpha);
        glUniform3fv(g.uiShadedProgram.Uniform("uShadeAdd"), 1, shadeFold_);
    }
}

bool Renderer::DrawOffscreen(int width, int height, const std::function<void()>& read,
                             bool intoBoundFramebuffer) {
    if (!gpu_) {
        Log::Error("screenshot: the renderer has not started");
        return false;
    }
    if (width <= 0 || height <= 0 || width > kMaxCaptureSide || height > kMaxCaptureSide) {
        Log::ErrorF("screenshot: size {} x {} is not usable", width, height);
        return false;
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0, colour = 0, depth = 0;
    if (!intoBoundFramebuffer) {
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) {
        Log::ErrorF("screenshot: no {} x {} framebuffer", width, height);
    } else {
        const Vector2 screen = engine_.screenSize();
        engine_.SetScreenSize({float(width), float(height)});
        // A capture shows a fixed scale when one is set, else the full resolution.
        const float frameScale = viewScale_;
        viewScale_ = settings_.renderScale > 0 ? settings_.renderScale : 1;
        flushSceneFirst_ = true;
        oneOffCapture_ = intoBoundFramebuffer;
        DrawFrame(width, height);
        flushSceneFirst_ = oneOffCapture_ = false;
        viewScale_ = frameScale;
        engine_.SetScreenSize(screen);
        // The UI pass fitted the UI root to the capture; fit it back to the screen.
        if (UISystem* ui = engine_.FindService<UISystem>())
            if (UIRoot* root = ui->root()) root->Apply(screen);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        read();
    }
    if (intoBoundFramebuffer) return complete;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    glDeleteRenderbuffers(1, &colour);
    glDeleteRenderbuffers(1, &depth);
    glDeleteFramebuffers(1, &fbo);
    return complete;
}

Bitmap Renderer::Capture(int width, int height, RowOrder order) {
    Bitmap img;
    DrawOffscreen(width, height, [&] {
        img.width = width;
        img.height = height;
        img.rgba.resize(size_t(width) * height * 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
        if (order == RowOrder::TopFirst) img.FlipRows();
    });
    return img;
}

bool Renderer::CaptureStrips(int width, int height, const StripSink& sink, bool intoBoundFramebuffer) {
    // 64 rows of a 750-pixel frame are 192 KB, against 4 MB for the whole frame.
    constexpr int kStripRows = 64;
    bool ok = true;
    const bool drawn = DrawOffscreen(
        width, height,
        [&] {
            const std::ptrdiff_t stride = std::ptrdiff_t(width) * 4;
            std::vector<uint8_t> strip(size_t(stride) * std::min(kStripRows, height));
            // GL counts rows from the bottom: the strip of rows [top, top + n) from the top is read
            // from GL row height - top - n, and its top row is the last one read.
            for (int top = 0; top < height && ok; top += kStripRows) {
                const int n = std::min(kStripRows, height - top);
                glReadPixels(0, height - top - n, width, n, GL_RGBA, GL_UNSIGNED_BYTE, strip.data());
                ok = sink(strip.data() + stride * (n - 1), n, -stride);
            }
        },
        intoBoundFramebuffer);
    return drawn && ok;
}

}  // namespace fw
