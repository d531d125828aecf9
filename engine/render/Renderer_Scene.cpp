// The scene pass: MeshRenderers of the world (not under UI objects), blob shadows under moving
// things, then transparent meshes and particles.
#include <algorithm>
#include <cmath>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer_local.h"
#include "engine/render/Silhouette.h"
#include "engine/scene/SceneObject.h"

namespace fw {

using namespace render;

namespace render {

namespace {
void Store(float* dst, const Color& c) {
    dst[0] = c.r, dst[1] = c.g, dst[2] = c.b, dst[3] = c.a;
}
}  // namespace

int MeshKey(MeshShape shape, float capsuleHeight) {
    int k = int(shape) * 1000;
    if (shape == MeshShape::Capsule) k += std::clamp(int(std::lround(capsuleHeight * 20)), 20, 999);
    return k;
}

int DetailMeshKey(int meshKey, const MeshInstance& instance, const Matrix4x4& viewProjection,
                  float viewportHeight) {
    const auto shape = MeshShape(meshKey / 1000);
    if (shape != MeshShape::Sphere && shape != MeshShape::Cylinder && shape != MeshShape::Capsule)
        return meshKey;
    const float* m = instance.model;
    // The mesh's largest extent, in the view's units: the longest of the model's axes, a capsule's
    // y axis times its height in diameters (the mesh carries that height).
    float extent = 0;
    for (int c = 0; c < 3; ++c) {
        float len =
            std::sqrt(m[c * 4] * m[c * 4] + m[c * 4 + 1] * m[c * 4 + 1] + m[c * 4 + 2] * m[c * 4 + 2]);
        if (c == 1 && shape == MeshShape::Capsule) len *= float(meshKey % 1000) / 20.0f;
        extent = std::max(extent, len);
    }
    // Pixels per unit at the mesh's centre: the clip-space y row's length over w, in half the
    // viewport's height (for an orthographic view w is 1).
    const Matrix4x4& vp = viewProjection;
    const float w = vp.at(3, 0) * m[12] + vp.at(3, 1) * m[13] + vp.at(3, 2) * m[14] + vp.at(3, 3);
    const float row =
        std::sqrt(vp.at(1, 0) * vp.at(1, 0) + vp.at(1, 1) * vp.at(1, 1) + vp.at(1, 2) * vp.at(1, 2));
    if (!(w > 1e-4f)) return meshKey;
    const int segments = RoundMeshSegments(extent * row / w * viewportHeight * 0.5f);
    return segments < kRoundSegments ? meshKey + segments * kMeshDetailStep : meshKey;
}

Matrix4x4 ShapeMatrix(const MeshRenderer& mr, float& capsuleHeight) {
    Vector3 s = mr.size;
    capsuleHeight = 2;
    if (mr.shape == MeshShape::Capsule) {
        // The capsule mesh is built for its height in diameters and scaled by its diameter, so
        // the end caps stay round.
        const float d = std::max(s.x, 1e-4f);
        capsuleHeight = s.y / d;
        s = {d, d, s.z};
        if (capsuleHeight < 1) s.y = mr.size.y, capsuleHeight = 1;
    } else if (mr.shape == MeshShape::Quad) {
        s.z = 1;
    }
    return Matrix4x4::TRS(mr.center, Quaternion::identity(), s);
}

Matrix4x4 LocalMatrix(const Transform* t) {
    return Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
}

Matrix4x4 Matrix4x4FromInstance(const MeshInstance& inst) {
    Matrix4x4 m;
    std::copy(inst.model, inst.model + 16, m.m);
    return m;
}

bool BuildMeshInstance(MeshRenderer& mr, const Matrix4x4& world, const Matrix4x4& modelSpace,
                       DrawItem& item) {
    float capsule = 2;
    const Matrix4x4 m = world * ShapeMatrix(mr, capsule);
    Color color = mr.color;
    item.meshKey = MeshKey(mr.shape, capsule);
    item.reveal = false;
    std::copy(m.m, m.m + 16, item.instance.model);
    float* plane = item.instance.plane;
    plane[0] = plane[1] = plane[2] = 0, plane[3] = 1;  // always on the coloured side
    Color dark{0, 0, 0, 0};
    if (Material* mat = mr.sharedMaterial()) {
        const Color& tint = mat->color();
        color = {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
        if (mat->shader() == Material::Shader::Unlit) dark.a = 1;
        if (mat->shader() == Material::Shader::PlaneReveal) {
            item.reveal = true;
            // The plane y = h of the model's space, in world space: a point on it and the normal
            // (the inverse transpose carries normals).
            const float h = mat->GetVector("_PlanePosition").y;
            const Vector3 p = modelSpace.MultiplyPoint3x4({0, h, 0});
            const Matrix4x4 inv = modelSpace.inverse();
            Vector3 n = Vector3{inv.at(1, 0), inv.at(1, 1), inv.at(1, 2)}.normalized();
            if (!mat->darkBelow()) n = -n;
            plane[0] = n.x, plane[1] = n.y, plane[2] = n.z, plane[3] = -Vector3::Dot(n, p);
            dark = {mat->darkColor().r, mat->darkColor().g, mat->darkColor().b, 0};
        }
    }
    Store(item.instance.color, color);
    Store(item.instance.dark, dark);
    return color.a > 0;
}

}  // namespace render

namespace {

struct Box3 {
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    bool empty() const { return lo.x > hi.x; }
    void Add(const Vector3& p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    void Add(const Box3& b) {
        if (!b.empty()) Add(b.lo), Add(b.hi);
    }
};

/// World bounds of the unit mesh (-0.5..0.5 on each axis) under `m`.
Box3 Bounds(const Matrix4x4& m) {
    Box3 b;
    for (int i = 0; i < 8; ++i)
        b.Add(m.MultiplyPoint3x4({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f}));
    return b;
}

/// Collects one frame's world meshes, shadow casters and shadow receivers.
struct SceneCollector {
    Engine& engine;
    const CameraSetup& camera;
    std::vector<DrawItem>& opaque;
    std::vector<DrawItem>& transparent;
    std::vector<DiscInstance>& particles;
    std::vector<DrawItem>& silhouetted;
    std::vector<Color>& silhouetteColors;
    const Silhouette* silhouette = nullptr;  // the nearest enabled Silhouette above the visited object
    std::vector<Box3> casters;               // one per body (or flagged mesh)
    std::vector<Box3> receivers;             // every other drawn mesh
    int meshes = 0;

    /// `modelSpace` is the matrix of the nearest animated ancestor (the plane-reveal material's
    /// space), or null when there is none (then each mesh's own object is its space).
    void Visit(Transform* t, const Matrix4x4& parentWorld, const Matrix4x4* modelSpace, int caster) {
        SceneObject* o = t->gameObject();
        if (!o->activeSelf() || IsUIObject(o)) return;
        if (!((unsigned(camera.cullingMask) >> unsigned(o->layer())) & 1u)) return;
        Matrix4x4 world = parentWorld * LocalMatrix(t);
        Matrix4x4 unposed;
        if (!ApplyPose(o, world, unposed, modelSpace)) return;
        if (HasBody(o)) {
            caster = int(casters.size());
            casters.emplace_back();
        }
        const Silhouette* outer = silhouette;
        if (Silhouette* s = o->GetComponent<Silhouette>(); s && s->enabled()) silhouette = s;
        for (MeshRenderer* mr : o->GetComponents<MeshRenderer>()) {
            if (!mr->enabled()) continue;
            int c = caster;
            if (mr->shadow == MeshRenderer::Shadow::Off) c = -1;
            if (mr->shadow == MeshRenderer::Shadow::On && c < 0) {
                c = int(casters.size());
                casters.emplace_back();
            }
            AddMesh(*mr, world, modelSpace ? *modelSpace : unposed, c, caster >= 0);
        }
        for (ParticleSystem* ps : o->GetComponents<ParticleSystem>()) {
            if (!ps->enabled()) continue;
            for (const Particle& p : ps->particles()) {
                const Vector3 w = ps->WorldPosition(p);
                particles.push_back({{w.x, w.y, w.z, p.size}, {p.color.r, p.color.g, p.color.b, p.color.a}});
            }
        }
        for (Transform* ch : t->children()) Visit(ch, world, modelSpace, caster);
        silhouette = outer;
    }

    void AddMesh(MeshRenderer& mr, const Matrix4x4& world, const Matrix4x4& modelSpace, int caster,
                 bool onBody) {
        DrawItem item;
        const bool drawn = BuildMeshInstance(mr, world, modelSpace, item);
        const Box3 bounds = Bounds(Matrix4x4FromInstance(item.instance));
        if (caster >= 0)
            casters[size_t(caster)].Add(bounds);
        else if (!onBody)
            receivers.push_back(bounds);
        if (!drawn) return;
        ++meshes;
        Vector3 centre{item.instance.model[12], item.instance.model[13], item.instance.model[14]};
        item.depth = Vector3::Dot(centre - camera.position, camera.forward);
        if (item.instance.color[3] < 1) {
            transparent.push_back(item);
        } else if (silhouette && !item.reveal) {
            silhouetted.push_back(item);
            silhouetteColors.push_back(silhouette->color);
        } else {
            opaque.push_back(item);
        }
    }
};

}  // namespace

void Renderer::DrawScene(int width, int height) {
    // Whatever the cameras clear, the frame starts from the clear colour; a full clear costs a
    // software rasteriser milliseconds, so it is done once when the first camera clears anyway.
    // The stencil is cleared with the depth (a packed depth-stencil buffer then clears whole).
    const std::vector<CameraSetup> cameras = ResolveCameras(engine_, settings_, float(width) / float(height));
    glDepthMask(GL_TRUE);
    // Under a folded shade the clear colour is mixed toward it as every colour drawn is.
    const float* fold = shadeFold_;
    auto clearColor = [fold](const Color& c) {
        glClearColor(c.r * (1 - fold[3]) + fold[0], c.g * (1 - fold[3]) + fold[1],
                     c.b * (1 - fold[3]) + fold[2], 1);
    };
    if (!cameras.front().clearColor || !cameras.front().clearDepth) {
        clearColor(settings_.clearColor);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    for (const CameraSetup& cam : cameras) {
        GLbitfield mask = 0;
        if (cam.clearColor) {
            clearColor(cam.clear);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        if (cam.clearDepth) mask |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        glDepthMask(GL_TRUE);
        if (mask) glClear(mask);
        DrawView(cam);
    }
}

void Renderer::DrawView(const CameraSetup& cam) {
    Gpu& g = *gpu_;
    g.lastViewProjection = cam.viewProjection;
    g.opaque.clear();
    g.transparent.clear();
    g.particles.clear();
    g.silhouetted.clear();
    g.silhouetteColors.clear();
    SceneCollector sc{
        engine_, cam, g.opaque, g.transparent, g.particles, g.silhouetted, g.silhouetteColors, nullptr,
        {},      {},  0};
    for (Transform* root : engine_.scene().roots()) sc.Visit(root, Matrix4x4::identity(), nullptr, -1);
    counters_.meshes += sc.meshes;

    // Instances: the opaque ones grouped by mesh and near to far within a mesh (the rasteriser
    // then skips hidden fragments early), then the transparent ones from far to near.
    std::stable_sort(g.opaque.begin(), g.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.reveal != b.reveal) return b.reveal;
        return a.meshKey != b.meshKey ? a.meshKey < b.meshKey : a.depth < b.depth;
    });
    std::stable_sort(g.transparent.begin(), g.transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
    // Box faces buried in other boxes (a floor slab's base under its top, a wall's top under its
    // coping) would be rasterised only to fail the depth test.
    HideCoveredBoxFaces(g.opaque, cam.viewProjection);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    DrawInstances(g.opaque, cam.viewProjection, settings_.lightDirection);
    DrawSilhouettes(cam);
    // A capture hands the opaque pass, most of its pixels, to the rasteriser now (see DrawFrame).
    if (flushSceneFirst_) glFlush();

    // Blob shadows: under each caster, on the highest receiver top below it.
    g.shadows.clear();
    for (const Box3& c : sc.casters) {
        if (c.empty()) continue;
        const float cx = (c.lo.x + c.hi.x) * 0.5f, cz = (c.lo.z + c.hi.z) * 0.5f;
        float ground = -1e30f;
        for (const Box3& r : sc.receivers)
            if (cx >= r.lo.x && cx <= r.hi.x && cz >= r.lo.z && cz <= r.hi.z && r.hi.y <= c.lo.y + 0.1f)
                ground = std::max(ground, r.hi.y);
        if (ground < -1e29f) continue;  // nothing below: falling into the void
        const float height = std::max(0.0f, c.lo.y - ground);
        const float radius = 0.6f * std::max(c.hi.x - c.lo.x, c.hi.z - c.lo.z) / (1 + 0.2f * height);
        const float alpha = settings_.shadowOpacity / (1 + 0.6f * height);
        const Color& sc = settings_.shadowColor;
        g.shadows.push_back({{cx, ground + 0.02f, cz, radius}, {sc.r, sc.g, sc.b, alpha}});
    }
    counters_.shadows += int(g.shadows.size());
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    if (!g.shadows.empty()) {
        g.discProgram.Use();
        glUniformMatrix4fv(g.discProgram.Uniform("uViewProj"), 1, GL_FALSE, cam.viewProjection.m);
        glUniform3f(g.discProgram.Uniform("uRight"), 1, 0, 0);  // flat on the ground
        glUniform3f(g.discProgram.Uniform("uUp"), 0, 0, 1);
        glUniform1f(g.discProgram.Uniform("uInner"), 0.3f);
        glBindBuffer(GL_ARRAY_BUFFER, g.shadowVbo);
        const size_t bytes = g.shadows.size() * sizeof(DiscInstance);
        if (bytes > g.shadowBytes) {
            g.shadowBytes = bytes * 2;
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.shadowBytes), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), g.shadows.data());
        // The discs lie 0.02 above their receiver, which keeps them off its depth without a
        // polygon offset: an offset would be one more pipeline state for the software rasteriser
        // to compile (the disc and UI programs otherwise share theirs), in the first frame.
        glBindVertexArray(g.shadowVao);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(g.shadows.size()));
        ++counters_.drawCalls;
    }

    // Transparent meshes, far to near (instances draw in their order).
    DrawInstances(g.transparent, cam.viewProjection, settings_.lightDirection);

    // Particles.
    counters_.particles += int(g.particles.size());
    if (!g.particles.empty()) {
        glDisable(GL_CULL_FACE);
        g.discProgram.Use();
        glUniformMatrix4fv(g.discProgram.Uniform("uViewProj"), 1, GL_FALSE, cam.viewProjection.m);
        // Facing the camera; the size is the particle's side, so half of it per corner unit.
        glUniform3f(g.discProgram.Uniform("uRight"), cam.right.x * 0.5f, cam.right.y * 0.5f,
                    cam.right.z * 0.5f);
        glUniform3f(g.discProgram.Uniform("uUp"), cam.up.x * 0.5f, cam.up.y * 0.5f, cam.up.z * 0.5f);
        glUniform1f(g.discProgram.Uniform("uInner"), 0.55f);
        glBindBuffer(GL_ARRAY_BUFFER, g.particleVbo);
        const size_t bytes = g.particles.size() * sizeof(DiscInstance);
        if (bytes > g.particleBytes) {
            g.particleBytes = bytes * 2;
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.particleBytes), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), g.particles.data());
        glBindVertexArray(g.particleVao);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(g.particles.size()));
        ++counters_.drawCalls;
    }
    glDepthMask(GL_TRUE);
}

}  // namespace fw

namespace fw {

void Renderer::DrawInstances(const std::vector<DrawItem>& items, const Matrix4x4& viewProjection,
                             const Vector3& lightDirection) {
    if (items.empty()) return;
    Gpu& g = *gpu_;
    g.upload.clear();
    for (const auto& d : items) g.upload.push_back(d.instance);
    // The frame's instances go one after another into a streamed buffer; a draw never overwrites
    // the data of an earlier one, so the rasteriser need not wait.
    const size_t bytes = g.upload.size() * sizeof(MeshInstance);
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
    if (g.instanceOrphan || g.instanceCursor + bytes > g.instanceBytes) {
        // A fresh store (the old one stays with the draws that use it); grown when too small.
        if (bytes > g.instanceBytes) g.instanceBytes = std::max(g.instanceBytes * 2, bytes * 4);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.instanceBytes), nullptr, GL_STREAM_DRAW);
        g.instanceCursor = 0;
        g.instanceOrphan = false;
    }
    glBufferSubData(GL_ARRAY_BUFFER, GLintptr(g.instanceCursor), GLsizeiptr(bytes), g.upload.data());
    const size_t base = g.instanceCursor;
    g.instanceCursor += bytes;

    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The engine's world is left-handed and the views mirror z, so outward faces wind clockwise.
    glFrontFace(GL_CW);
    const Vector3 l = lightDirection.normalized();
    // Each instance's mesh at the detail its size on screen needs; a run of one mesh is drawn in
    // one call, so neighbours in the list at one detail share it.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    g.detailKeys.clear();
    for (const auto& d : items)
        g.detailKeys.push_back(DetailMeshKey(d.meshKey, d.instance, viewProjection, float(viewport[3])));
    const std::vector<int>& keys = g.detailKeys;
    ShaderProgram* bound = nullptr;
    for (size_t i = 0; i < items.size();) {
        size_t j = i;
        while (j < items.size() && keys[j] == keys[i] && items[j].reveal == items[i].reveal) ++j;
        ShaderProgram* program = items[i].reveal ? &g.revealProgram : &g.meshProgram;
        if (program != bound) {
            bound = program;
            program->Use();
            glUniformMatrix4fv(program->Uniform("uViewProj"), 1, GL_FALSE, viewProjection.m);
            glUniform3f(program->Uniform("uLightDir"), l.x, l.y, l.z);
            glUniform3f(program->Uniform("uLightColor"), settings_.lightColor.r, settings_.lightColor.g,
                        settings_.lightColor.b);
            glUniform3f(program->Uniform("uAmbient"), settings_.ambientColor.r, settings_.ambientColor.g,
                        settings_.ambientColor.b);
        }
        GpuMesh& m = g.Mesh(keys[i]);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
        PointInstanceAttributes(base + i * sizeof(MeshInstance));
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, GLsizei(j - i));
        ++counters_.drawCalls;
        i = j;
    }
    glDisable(GL_CULL_FACE);
}

}  // namespace fw
