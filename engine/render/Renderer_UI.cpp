// The UI pass: world canvases in the 3D view, then the overlay canvases in their draw order with
// images (sprites, fills), texts, UI particles and 3D models placed under UI objects, all over the
// scene.
#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/log/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer_local.h"
#include "engine/render/VectorIcon.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"

namespace fw {

using namespace render;

namespace {

/// Vector icons are rasterised at this many pixels per icon pixel at least, so that icons drawn
/// larger than their native size stay sharp.
int IconScale(const Sprite& s) {
    const float longest = std::max(s.size.x, s.size.y);
    return std::clamp(int(std::ceil(192.0f / std::max(longest, 1.0f))), 1, 4);
}

Bitmap DecodeSprite(const Sprite& s) {
    if (s.kind == Sprite::Kind::Vector)
        return RasteriseIcon(s.vector, "Atlas/" + s.group + " icon " + s.name, IconScale(s));
    return LoadBitmap(s.file);
}

Matrix4x4 WorldMatrixOf(const Transform* t) {
    Matrix4x4 m;
    for (; t; t = t->parent()) m = LocalMatrix(t) * m;
    return m;
}

UiFill FillOf(const Image& img) {
    if (img.type() != Image::Type::Filled) return UiFill::None;
    switch (img.fillMethod()) {
        case Image::FillMethod::Horizontal:
            return UiFill::Horizontal;
        case Image::FillMethod::Vertical:
            return UiFill::Vertical;
        case Image::FillMethod::Radial360:
            return UiFill::Radial360;
    }
    return UiFill::None;
}

/// True when overlay model `later` draws over every pixel `earlier` draws: the same meshes at the
/// same matrices, every part of `later` opaque. Each overlay model clears the depth of its own
/// bounds before it is drawn, so `later` then hides `earlier` wholly (a window that lays a model
/// over its twin, such as a silhouette over the coloured skin, draws the twin for nothing).
bool Covers(const UiModel& later, const UiModel& earlier) {
    if (later.items.size() != earlier.items.size()) return false;
    for (size_t i = 0; i < later.items.size(); ++i) {
        const MeshInstance &a = later.items[i].instance, &b = earlier.items[i].instance;
        if (later.items[i].meshKey != earlier.items[i].meshKey || a.color[3] < 1 ||
            a.hiddenFaces != b.hiddenFaces || !std::equal(a.model, a.model + 16, b.model))
            return false;
    }
    return true;
}

}  // namespace

/// Collects one canvas tree into the UI batch and the list of UI models.
struct UiCollector {
    Renderer::Gpu& gpu;
    UiBatch& ui;  // the batch collected into
    Font* font;
    std::vector<UiModel>& models;
    int meshes = 0;

    void Visit(Transform* t, const Matrix4x4& parentWorld, float alpha) {
        SceneObject* o = t->gameObject();
        if (!o->activeSelf()) return;
        const Matrix4x4 world = parentWorld * LocalMatrix(t);
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->enabled()) alpha *= g->alpha();
        if (alpha <= 0) return;
        RectTransform* rt = o->GetComponent<RectTransform>();
        if (!rt && (o->GetComponent<MeshRenderer>() || o->GetComponent<Animator>())) {
            // A 3D model placed under a UI object: drawn here, in the UI's order.
            UiModel m;
            m.alpha = alpha;
            CollectModel(t, parentWorld, nullptr, m);
            if (!m.items.empty()) {
                ui.AddModel(int(models.size()));
                meshes += int(m.items.size());
                models.push_back(std::move(m));
            }
            return;
        }
        ui.SetTransform(world);
        if (rt) {
            const Rect r = rt->rect();
            const UiRect local{r.x, r.y, r.x + r.width, r.y + r.height};
            if (Image* img = o->GetComponent<Image>(); img && img->enabled()) AddImage(*img, local, alpha);
            if (Text* txt = o->GetComponent<Text>(); txt && txt->enabled()) AddText(*txt, local, alpha);
        }
        for (ParticleSystem* ps : o->GetComponents<ParticleSystem>()) AddParticles(*ps, alpha);
        for (Transform* ch : t->children()) Visit(ch, world, alpha);
    }

    void AddImage(const Image& img, UiRect r, float alpha) {
        Color c = img.color();
        c.a *= alpha;
        if (c.a <= 0) return;
        SpriteSlot slot;
        slot.texture = gpu.whiteTexture;
        if (const auto& s = img.sprite()) {
            const SpriteSlot& found =
                gpu.sprites.Get(s->group + "/" + s->name, [&] { return DecodeSprite(*s); });
            if (found.texture) slot = found;
            if (img.preserveAspect() && s->size.x > 0 && s->size.y > 0) {
                // The largest rect of the sprite's aspect inside the element's, centred.
                const float w = r.x1 - r.x0, h = r.y1 - r.y0, aspect = s->size.x / s->size.y;
                const float fw = std::min(w, h * aspect), fh = fw / aspect;
                const float cx = (r.x0 + r.x1) * 0.5f, cy = (r.y0 + r.y1) * 0.5f;
                r = {cx - fw * 0.5f, cy - fh * 0.5f, cx + fw * 0.5f, cy + fh * 0.5f};
            }
        }
        ui.SetTexture(slot.texture, false);
        ui.AddImage(r, slot.u0, slot.v0, slot.u1, slot.v1, c, FillOf(img), img.fillAmount(), img.fillOrigin(),
                    img.fillClockwise());
    }

    void AddText(const Text& txt, const UiRect& r, float alpha) {
        if (!font || txt.text().empty()) return;
        Color c = txt.color();
        c.a *= alpha;
        if (c.a <= 0) return;
        TextStyle style;
        style.fontSize = float(txt.fontSize());
        style.alignment = int(txt.alignment());
        const auto glyphs = font->Layout(txt.text(), style, r.x1 - r.x0, r.y1 - r.y0);
        ui.SetTexture(gpu.fontTexture, true);
        ui.AddGlyphs(glyphs, r.x0, r.y0, 1, c);
    }

    void AddParticles(ParticleSystem& ps, float alpha) {
        if (!ps.enabled() || ps.particles().empty()) return;
        // Particles of a system under the UI: their world positions are in the UI's space (screen
        // pixels under the UI root), their sizes in its units.
        ui.SetTransform(Matrix4x4::identity());
        ui.SetTexture(gpu.discTexture, false);
        for (const Particle& p : ps.particles()) {
            const Vector3 w = ps.WorldPosition(p);
            const float h = p.size * 0.5f;
            Color c = p.color;
            c.a *= alpha;
            ui.AddQuad({w.x - h, w.y - h, w.x + h, w.y + h}, 0, 0, 1, 1, c);
        }
    }

    /// Every mesh of a model subtree, posed, in the UI's space. `modelSpace` as in the scene
    /// pass: the nearest animated ancestor's matrix, or null.
    void CollectModel(Transform* t, const Matrix4x4& parentWorld, const Matrix4x4* modelSpace, UiModel& m) {
        SceneObject* o = t->gameObject();
        if (!o->activeSelf()) return;
        Matrix4x4 world = parentWorld * LocalMatrix(t);
        Matrix4x4 unposed;
        if (!ApplyPose(o, world, unposed, modelSpace)) return;
        for (MeshRenderer* mr : o->GetComponents<MeshRenderer>())
            if (mr->enabled()) {
                DrawItem item;
                if (BuildMeshInstance(*mr, world, modelSpace ? *modelSpace : unposed, item)) {
                    item.instance.color[3] *= m.alpha;
                    m.items.push_back(item);
                }
            }
        for (Transform* ch : t->children()) CollectModel(ch, world, modelSpace, m);
    }
};

void Renderer::CollectOverlay(int width, int height) {
    Gpu& g = *gpu_;
    UISystem* ui = engine_.FindService<UISystem>();
    // The frame's UI pass fits the root to the screen; a capture at another size fits it to the
    // capture (the next frame fits it back).
    if (ui && ui->root()) ui->root()->Apply({float(width), float(height)});
    RectTransform::ValidateAllPending();
    g.ui.Clear();
    g.uiModels.clear();
    UiCollector uc{g, g.ui, g.font.get(), g.uiModels, 0};
    if (ui)
        for (Canvas* c : ui->OverlayCanvases()) {
            Transform* t = c->transform();
            uc.Visit(t, t->parent() ? WorldMatrixOf(t->parent()) : Matrix4x4::identity(), 1);
        }
    counters_.uiMeshes = uc.meshes;
}

void Renderer::DrawUI(int width, int height) {
    Gpu& g = *gpu_;
    UISystem* ui = engine_.FindService<UISystem>();
    // World canvases: in the 3D view of the last camera, tested against the scene's depth.
    if (ui) {
        g.worldUi.Clear();
        g.worldUiModels.clear();
        UiCollector uc{g, g.worldUi, g.font.get(), g.worldUiModels, 0};
        for (Canvas* c : ui->WorldCanvases()) {
            Transform* t = c->transform();
            uc.Visit(t, t->parent() ? WorldMatrixOf(t->parent()) : Matrix4x4::identity(), 1);
        }
        counters_.uiMeshes += uc.meshes;
        if (!g.worldUi.vertices().empty()) {
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            DrawUiBatch(g.worldUi, g.worldUiModels, g.lastViewProjection, false);
        }
    }
    FinishScaledView();  // the overlay is drawn at the target's full resolution
    if (g.ui.vertices().empty() && g.uiModels.empty()) return;
    // Overlay: screen pixels from the bottom left, z toward the viewer mirrored as in the scene.
    const Matrix4x4 proj =
        Matrix4x4::Ortho(0, float(width), 0, float(height), -10000, 10000) * Matrix4x4::Scale({1, 1, -1});
    glDisable(GL_DEPTH_TEST);
    DrawUiBatch(g.ui, g.uiModels, proj, true);
}

}  // namespace fw

namespace fw {

void Renderer::DrawUiBatch(const UiBatch& batch, const std::vector<UiModel>& models,
                           const Matrix4x4& projection, bool overlay) {
    Gpu& g = *gpu_;
    const auto& verts = batch.vertices();
    counters_.uiQuads += batch.quads();
    if (!verts.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);
        const size_t bytes = verts.size() * sizeof(UiVertex);
        if (bytes > g.uiBytes) g.uiBytes = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.uiBytes), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), verts.data());
    }
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    ShaderProgram* uiState = nullptr;  // the UI program bound, if any
    // The folded shade's six vertices are not drawn; what comes after them is drawn unmixed.
    // A world canvas batch keeps the fold on: it lies under the overlay's shade.
    bool folding = overlay && shadeFold_[3] > 0;
    const size_t folded = foldedQuad_;
    auto endFold = [&] {
        if (!folding) return;
        folding = false;
        SetShadeFold({0, 0, 0, 1}, 0);
        uiState = nullptr;  // SetShadeFold bound other programs
    };
    // Overlay models hidden under a later twin are not drawn.
    std::vector<bool>& hidden = g.hiddenModels;
    hidden.assign(models.size(), false);
    if (overlay)
        for (size_t i = 0; i < models.size(); ++i)
            for (size_t j = i + 1; j < models.size() && !hidden[i]; ++j)
                hidden[i] = Covers(models[j], models[i]);
    for (const UiBatch::Run& run : batch.runs()) {
        if (run.model >= 0 && hidden[size_t(run.model)]) continue;
        // A model run starting at the shade's vertex was marked before the shade was added.
        if (folding && (run.model >= 0 ? run.first > folded : run.first >= folded + 6)) endFold();
        if (run.model >= 0) {
            const UiModel& m = models[size_t(run.model)];
            if (overlay) {
                // Each model has a depth buffer of its own, cleared only where it is drawn.
                float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
                for (const DrawItem& d : m.items) {
                    const Matrix4x4 mm = Matrix4x4FromInstance(d.instance);
                    for (int i = 0; i < 8; ++i) {
                        const Vector3 p = mm.MultiplyPoint3x4(
                            {(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
                        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
                        y1 = std::max(y1, p.y);
                    }
                }
                glEnable(GL_SCISSOR_TEST);
                glScissor(int(std::floor(x0)) - 1, int(std::floor(y0)) - 1, int(std::ceil(x1 - x0)) + 3,
                          int(std::ceil(y1 - y0)) + 3);
                glDepthMask(GL_TRUE);
                glClear(GL_DEPTH_BUFFER_BIT);
                glDisable(GL_SCISSOR_TEST);
            }
            // Blended whatever its alpha (at alpha 1 blending writes the same pixels), so opaque
            // and fading models share one pipeline state.
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_TRUE);
            DrawInstances(m.items, projection,
                          overlay ? settings_.uiLightDirection : settings_.lightDirection);
            if (overlay) glDisable(GL_DEPTH_TEST);
            glDepthMask(overlay ? GL_TRUE : GL_FALSE);
            uiState = nullptr;
            continue;
        }
        if (!run.count) continue;
        const bool plain = !run.texture || run.texture == g.whiteTexture;
        auto draw = [&](size_t first, size_t count) {
            if (!count) return;
            // Textured UI under a shade that is still folded takes the program that adds it.
            ShaderProgram* program = plain               ? &g.uiSolidProgram
                                     : shadeFold_[3] > 0 ? &g.uiShadedProgram
                                                         : &g.uiProgram;
            if (program != uiState) {
                program->Use();
                glUniformMatrix4fv(program->Uniform("uProj"), 1, GL_FALSE, projection.m);
                if (!plain) glUniform1i(program->Uniform("uTexture"), 0);
                glBindVertexArray(g.uiVao);
                uiState = program;
            }
            if (!plain) {
                glBindTexture(GL_TEXTURE_2D, run.texture);
                glUniform1i(program->Uniform("uAlphaTexture"), run.alphaTexture ? 1 : 0);
            }
            glDrawArrays(GL_TRIANGLES, GLint(first), GLsizei(count));
            ++counters_.drawCalls;
        };
        if (folding && folded >= run.first && folded < run.first + run.count) {
            draw(run.first, folded - run.first);
            endFold();
            draw(folded + 6, run.first + run.count - (folded + 6));
        } else {
            draw(run.first, run.count);
        }
    }
    endFold();
    glDepthMask(GL_TRUE);
}

}  // namespace fw
