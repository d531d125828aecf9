// The renderer's CPU side: image fills, text layout, vector icons and procedural poses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/render/Font.h"
#include "engine/render/PoseTable.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderScale.h"
#include "engine/render/Renderer_local.h"
#include "engine/render/UiBatch.h"
#include "engine/render/VectorIcon.h"

using namespace fw;
using render::UiBatch;
using render::UiFill;

namespace {

/// Total area of the batch's triangles.
float Area(const UiBatch& b) {
    // Each triangle adds half the absolute cross product of two of its sides, so winding does not
    // matter. Overlapping triangles count twice, which makes the sum too large if a fill covers a
    // spot more than once.
    float a = 0;
    const auto& v = b.vertices();
    for (size_t i = 0; i + 2 < v.size(); i += 3)
        a += std::fabs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) -
                       (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) *
             0.5f;
    return a;
}

// Tests that load the TrueType file need it installed at this path; without it Font::Load returns
// null and they stop at their first assertion.
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kBakedFont = std::string(FLATWALK_CONTENT_DIR) + "/Font/ui.font";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(UiFillTest, FilledAreaFollowsTheAmountForEveryMethodAndOrigin) {
    // Radial fills sweep an angle of amount x 360 degrees in the rect's normalized square; at
    // eighths the sweep ends on a corner or an edge's middle, where the area is in proportion.
    struct Case {
        UiFill fill;
        int origin;
        bool clockwise;
        float amount;
    };
    const Case cases[] = {{UiFill::Horizontal, 0, true, 0.3f},  {UiFill::Horizontal, 1, true, 0.3f},
                          {UiFill::Vertical, 0, true, 0.75f},   {UiFill::Radial360, 0, true, 0.125f},
                          {UiFill::Radial360, 0, true, 0.625f}, {UiFill::Radial360, 2, false, 0.375f},
                          {UiFill::Radial360, 1, true, 0.875f}, {UiFill::Radial360, 3, false, 0.5f}};
    // The rect is not square, so an angle measured in pixels would give other areas than one
    // measured in the normalized square. An eighth from the bottom middle ends on a corner: a
    // triangle of 100 x 50 / 2 = 2500, which is 0.125 x 20000.
    const render::UiRect r{10, 20, 210, 120};  // 200 x 100
    for (const Case& c : cases) {
        UiBatch b;
        b.AddImage(r, 0, 0, 1, 1, Color::white(), c.fill, c.amount, c.origin, c.clockwise);
        EXPECT_NEAR(Area(b), c.amount * 200 * 100, 1.0f)
            << "fill " << int(c.fill) << " origin " << c.origin << " amount " << c.amount;
        // The area alone would also fit a fill of the right size that lies partly outside the
        // rect, so the vertices are held to its edges, with a little room for rounding.
        for (const auto& v : b.vertices()) {
            EXPECT_GE(v.x, r.x0 - 1e-3f);
            EXPECT_LE(v.x, r.x1 + 1e-3f);
            EXPECT_GE(v.y, r.y0 - 1e-3f);
            EXPECT_LE(v.y, r.y1 + 1e-3f);
        }
    }
}

TEST(PrimitiveMeshTest, EveryTriangleEndsOnAVertexCarryingItsOwnFacetsNormal) {
    // Flat shading takes a triangle's colour from its last vertex: with shared vertices, a wrong
    // one would light the facet as its neighbour (15 degrees off) or face it inward.
    // The same holds for the fewer segments of small meshes.
    struct Case {
        MeshShape shape;
        float capsuleHeight;
        // Cases that name no count are built in full detail.
        int segments = kRoundSegments;
    };
    for (const Case& c :
         {Case{MeshShape::Box, 2}, Case{MeshShape::Sphere, 2}, Case{MeshShape::Cylinder, 2},
          Case{MeshShape::Capsule, 1.2f}, Case{MeshShape::Capsule, 3.1f}, Case{MeshShape::Sphere, 2, 8},
          Case{MeshShape::Cylinder, 2, 12}, Case{MeshShape::Capsule, 3.1f, 16}}) {
        const MeshData m = BuildPrimitiveMesh(c.shape, c.capsuleHeight, c.segments);
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // A facet's normal is the mean of its corners': off its plane by an eighth of the step
        // between facets at most, where a neighbour's is a whole step off.
        const float tolerance = std::max(2.0f, 360.0f / float(c.segments) / 8);
        // Sums the triangles' areas, so that a missing or doubled facet shows even when the facets
        // present have the right normals.
        float area = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const Vector3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                          d = m.vertices[m.indices[i + 2]].position;
            const Vector3 cross = Vector3::Cross(b - a, d - a);
            // The cross product's length is twice the area. A triangle without area has no
            // direction to compare, so the test stops before normalizing it.
            ASSERT_GT(cross.magnitude(), 1e-7f)
                << "shape " << int(c.shape) << ": triangle " << i / 3 << " has no area";
            area += cross.magnitude() * 0.5f;
            // The third index of the triple is the vertex that flat shading reads, so only its
            // normal is compared with the facet's own direction.
            const Vector3 n = m.vertices[m.indices[i + 2]].normal;
            // The dot product of two unit vectors is the cosine of their angle, so greater means
            // closer. With 24 segments the step is 15 degrees and an eighth of it 1.9, raised to
            // the minimum of 2; with 8 segments it is 45 / 8 = 5.6 degrees.
            EXPECT_GT(Vector3::Dot(cross.normalized(), n), std::cos(tolerance * Mathf::Deg2Rad))
                << "shape " << int(c.shape) << ", " << c.segments << " segments: triangle " << i / 3;
        }
        // The surface is whole: within the faceting of the round shapes' areas.
        const float kPi = Mathf::PI;
        // Areas of shapes one unit wide: six unit faces; a sphere of diameter 1, pi; a cylinder of
        // height 1, pi for the side and pi / 4 for each cap. A capsule is the sphere plus a side
        // of its height less 1, so 3.1 gives 3.1 pi.
        const float expected = c.shape == MeshShape::Box        ? 6
                               : c.shape == MeshShape::Sphere   ? kPi
                               : c.shape == MeshShape::Cylinder ? 1.5f * kPi
                                                                : kPi + kPi * (c.capsuleHeight - 1);
        // The coarsest sphere (8 segments, 4 rings) has 88% of the round area, 24 segments 99%.
        EXPECT_NEAR(area, expected, expected * (c.segments < kRoundSegments ? 0.15f : 0.03f))
            << "shape " << int(c.shape);
    }
}

TEST(PrimitiveMeshTest, ASmallRoundMeshOnScreenGetsFewerSegmentsAndOthersKeepTheirMesh) {
    // Overlay UI: one unit is one pixel of a 1334-pixel-high view. A perspective view from the
    // origin down -z, as OpenGL looks (w is the depth).
    const float h = 1334;
    const Matrix4x4 ortho = Matrix4x4::Ortho(0, 750, 0, h, -1000, 1000);
    const Matrix4x4 persp = Matrix4x4::Perspective(60, 750 / h, 0.1f, 100);
    struct Case {
        const char* what;
        MeshShape shape;
        float capsuleHeight;
        Matrix4x4 model, viewProjection;
        // The expected key is the plain key plus this count times kMeshDetailStep, so 0 means that
        // the key comes back unchanged.
        int segments;  // 0: the full-detail key
    };
    // In the perspective view a size s at depth d is about s / d x 667 / tan(30 degrees) pixels
    // high. The far sphere has 0.3 / 50 x 1155, about 7 pixels, and gets 8 segments; the near one
    // has about 173 and keeps its mesh. The arm is only 20 pixels wide but 4 x 20 = 80 long, so
    // its length keeps it in full detail.
    const Case cases[] = {
        {"10-pixel sphere", MeshShape::Sphere, 2,
         Matrix4x4::TRS({300, 400, 0}, Quaternion::identity(), {10, 10, 10}), ortho, 8},
        {"25-pixel cylinder", MeshShape::Cylinder, 2,
         Matrix4x4::TRS({300, 400, 0}, Quaternion::identity(), {25, 5, 25}), ortho, 16},
        {"100-pixel sphere", MeshShape::Sphere, 2,
         Matrix4x4::TRS({300, 400, 0}, Quaternion::identity(), {100, 100, 100}), ortho, 0},
        {"thin arm, long on screen", MeshShape::Capsule, 4,
         Matrix4x4::TRS({300, 400, 0}, Quaternion::identity(), {20, 20, 20}), ortho, 0},
        {"small box", MeshShape::Box, 2, Matrix4x4::TRS({300, 400, 0}, Quaternion::identity(), {5, 5, 5}),
         ortho, 0},
        {"far sphere", MeshShape::Sphere, 2,
         Matrix4x4::TRS({0, 0, -50}, Quaternion::identity(), {0.3f, 0.3f, 0.3f}), persp, 8},
        {"near sphere", MeshShape::Sphere, 2,
         Matrix4x4::TRS({0, 0, -2}, Quaternion::identity(), {0.3f, 0.3f, 0.3f}), persp, 0},
        {"behind the eye", MeshShape::Sphere, 2,
         Matrix4x4::TRS({0, 0, 50}, Quaternion::identity(), {0.3f, 0.3f, 0.3f}), persp, 0},
    };
    for (const Case& c : cases) {
        // Only the model matrix is filled in; the rest stays zero, so the size on screen has to
        // come from that matrix and the view.
        render::MeshInstance inst{};
        std::memcpy(inst.model, c.model.m, sizeof inst.model);
        const int key = render::MeshKey(c.shape, c.capsuleHeight);
        EXPECT_EQ(render::DetailMeshKey(key, inst, c.viewProjection, h),
                  key + c.segments * render::kMeshDetailStep)
            << c.what;
    }
    // Comparisons with NaN are false, so a size that could not be computed must still end at the
    // full mesh.
    EXPECT_EQ(RoundMeshSegments(std::nanf("")), kRoundSegments);
}

TEST(HiddenBoxFacesTest, OnlyFacesWhoseFrontIsInsideAnotherBoxBeforeTheNearPlaneAreLeftOut) {
    // An orthographic view down -z with its near plane at z = 40: only the near-plane case's
    // boxes reach it.
    const Matrix4x4 view = Matrix4x4::Ortho(-20, 20, -20, 20, -40, 40);
    struct Box {
        Vector3 centre, size;
        float yaw = 0;  // degrees about y
        MeshShape shape = MeshShape::Box;
    };
    // A face's bit in hiddenFaces is 1 shifted by its BoxFace value, so several hidden faces are
    // joined with a bitwise or.
    constexpr unsigned kTop = 1u << unsigned(BoxFace::PlusY), kBottom = 1u << unsigned(BoxFace::MinusY);
    constexpr unsigned kPlusX = 1u << unsigned(BoxFace::PlusX);
    struct Case {
        const char* what;
        std::vector<Box> boxes;
        // In the order of boxes; a 0 means that the box is drawn with all its faces.
        std::vector<unsigned> hidden;  // per box
    };
    // The boxes meet at y = 0 in most cases: a slab centred at 0.1 with height 0.2 spans 0 to 0.2,
    // and a base centred at -0.9 with height 1.8 spans -1.8 to 0. The two bases under one slab
    // also touch each other at x = 0, which hides one side of each. In the shifted case the
    // footprints run from -1 to 1 and from -0.99 to 1.01, so neither holds the other. The box cut
    // by the near plane spans z 0 to 50, across the plane at 40.
    const Case cases[] = {
        {"a slab on a base of its own footprint",
         {{{0, 0.1f, 0}, {7, 0.2f, 7.5f}}, {{0, -0.9f, 0}, {7, 1.8f, 7.5f}}},
         {kBottom, kTop}},
        {"a small box on a large one: only the small one's bottom",
         {{{0, 0.5f, 0}, {1, 1, 1}}, {{0, -1, 0}, {6, 2, 6}}},
         {kBottom, 0}},
        {"a slab over two bases: neither base covers it alone",
         {{{0, 0.1f, 0}, {4, 0.2f, 2}}, {{-1, -1, 0}, {2, 2, 2}}, {{1, -1, 0}, {2, 2, 2}}},
         {0, kTop | kPlusX, kTop | (1u << unsigned(BoxFace::MinusX))}},
        {"a plate thinner than the test's reach hides nothing",
         {{{0, 0.001f, 0}, {2, 0.002f, 2}}, {{0, -1, 0}, {2, 2, 2}}},
         {kBottom, 0}},
        {"a face reaching past its neighbour's side is kept",
         {{{0, 0.1f, 0}, {2, 0.2f, 2}}, {{0.01f, -1, 0}, {2, 2, 2}}},
         {0, 0}},
        {"a turned cover holds a face inside its turned sides",
         {{{0, 0.5f, 0}, {4, 1, 4}, 45}, {{0, -0.5f, 0}, {1, 1, 1}}},
         {0, kTop}},
        {"a box reaching behind the near plane covers nothing",
         {{{0, 0, 25}, {7, 7, 50}}, {{0, 0, -1}, {2, 2, 2}}},
         {0, 0}},
        {"a flat box covers nothing, and spheres are neither covered nor cover",
         {{{0, 0, 0}, {2, 0, 2}}, {{0, -1, 0}, {1, 2, 1}, 0, MeshShape::Sphere}, {{0, -1, 0}, {1, 2, 1}}},
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The items are built by hand with just the fields this test sets: the model matrix, the
        // mesh key and an old mask.
        std::vector<render::DrawItem> items(c.boxes.size());
        for (size_t i = 0; i < c.boxes.size(); ++i) {
            const Box& b = c.boxes[i];
            const Matrix4x4 m = Matrix4x4::TRS(b.centre, Quaternion::Euler(0, b.yaw, 0), b.size);
            std::memcpy(items[i].instance.model, m.m, sizeof m.m);
            items[i].meshKey = render::MeshKey(b.shape, 2);
            // 63 sets all six face bits, so a mask that is only added to, or skipped for an
            // uncovered box, fails the comparison.
            items[i].instance.hiddenFaces = 63;  // left from another frame: every mask is rewritten
        }
        render::HideCoveredBoxFaces(items, view);
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(unsigned(items[i].instance.hiddenFaces), c.hidden[i]) << c.what << ", box " << i;
    }
}

TEST(UiBatchTest, APlainQuadOnTheLastOneIsFoldedIntoItAndNothingElseIs) {
    // No GL texture is made here: the numbers only have to differ, and SetSolidTexture tells the
    // batch which of them counts as plain.
    constexpr unsigned kWhiteTex = 7, kSprite = 8;
    // The other rect is a single unit higher, so a near match must not be folded.
    const render::UiRect r{0, 0, 100, 50}, other{0, 0, 100, 51};
    const Color under{1, 0, 0, 0.6f}, over{0, 0, 1, 0.5f};
    struct Case {
        const char* what;
        unsigned texture;
        bool radialBefore;   // a radial fill comes between the two quads' runs
        bool modelBetween;   // a UI model marker comes between them
        render::UiRect top;  // the second quad's rect
        size_t vertices;     // in the batch afterwards
    };
    const Case cases[] = {{"same rect, plain", kWhiteTex, false, false, r, 6},
                          {"texture 0 is plain too", 0, false, false, r, 6},
                          {"another rect", kWhiteTex, false, false, other, 12},
                          {"a sprite", kSprite, false, false, r, 12},
                          {"a radial fill's last triangles", kWhiteTex, true, false, r, 0},
                          {"a model between", kWhiteTex, false, true, r, 12}};
    for (const Case& c : cases) {
        UiBatch b;
        b.SetSolidTexture(kWhiteTex);
        b.SetTexture(c.texture, false);
        // The radial fill's triangles end the batch just before the second quad. They must not be
        // taken for a plain quad, even though the rect and the texture agree.
        if (c.radialBefore) b.AddImage(r, 0, 0, 1, 1, under, UiFill::Radial360, 0.625f, 0, true);
        // The length of a radial fill depends on its sweep, so that case is checked as six more
        // vertices than before, and the 0 in its table row is not used.
        const size_t before = b.vertices().size();
        if (!c.radialBefore) b.AddQuad(r, 0, 0, 1, 1, under);
        if (c.modelBetween) b.AddModel(0);
        // The same texture is set again between the two quads in each case, so this call alone
        // must not prevent folding.
        b.SetTexture(c.texture, false);
        b.AddQuad(c.top, 0, 0, 1, 1, over);
        const auto& v = b.vertices();
        if (c.radialBefore)
            EXPECT_EQ(v.size(), before + 6) << c.what;
        else
            EXPECT_EQ(v.size(), c.vertices) << c.what;
        // Every triangle has one colour (the UI shaders read it flat).
        for (size_t i = 0; i + 2 < v.size(); i += 3)
            for (size_t k = 1; k < 3; ++k)
                EXPECT_TRUE(v[i].r == v[i + k].r && v[i].g == v[i + k].g && v[i].b == v[i + k].b &&
                            v[i].a == v[i + k].a)
                    << c.what << ": triangle " << i / 3;
        // Six vertices are one quad, so only the folded cases go on to the colour check.
        if (v.size() != 6) continue;
        // The folded colour over any background is the two blended in turn, within rounding.
        const float a = v[0].a / 255.0f;
        // Red 0.6 under blue 0.5 gives alpha 1 - 0.4 x 0.5 = 0.8 and red 0.6 x 0.5 / 0.8 = 0.375.
        // Over black that shows 0.375 x 0.8 = 0.3 red, the same as blending 0.6 and then halving
        // it. Three backgrounds are tried because a wrong alpha can look right over one of them.
        for (float dst : {0.0f, 0.3f, 1.0f}) {
            const float red = v[0].r / 255.0f * a + dst * (1 - a);
            // The order matters: the lower colour is blended with the background first, and the
            // upper one then covers half of that result.
            const float twice = 0 * over.a + (1 * under.a + dst * (1 - under.a)) * (1 - over.a);
            EXPECT_NEAR(red, twice, 1.5f / 255) << c.what << " over " << dst;
            const float blue = v[0].b / 255.0f * a + dst * (1 - a);
            EXPECT_NEAR(blue, 1 * over.a + dst * (1 - under.a) * (1 - over.a), 1.5f / 255) << c.what;
        }
        // What shows through both quads is 0.4 x 0.5 = 0.2 of the background, so the folded alpha
        // is 0.8, within one byte step.
        EXPECT_NEAR(a, 1 - (1 - under.a) * (1 - over.a), 1.0f / 255) << c.what;
    }
}

TEST(UiBatchTest, TheLastPlainAxisAlignedQuadOverTheWholeOverlayIsTheCover) {
    constexpr unsigned kWhiteTex = 7, kSprite = 8;
    constexpr float kW = 750, kH = 1334;
    // The three rects differ only at the edges: exact, ten units past each side, and one unit
    // short at the top.
    const render::UiRect screen{0, 0, kW, kH}, beyond{-10, -10, kW + 10, kH + 10}, short1{0, 0, kW, kH - 1};
    const Color shade{0, 0, 0.2f, 0.5f};
    struct Case {
        const char* what;
        unsigned texture;
        bool font;            // the one-channel atlas
        render::UiRect rect;  // of the candidate quad
        float turn;           // degrees about the screen's centre
        bool textBefore;      // a glyph quad comes first, so the candidate starts at 6
        bool coverExpected;
    };
    // Each refused case breaks one condition: full size, plain texture, not the font atlas, or
    // sides along the axes. The turned rect is large enough to cover the screen at 30 degrees, so
    // only its turn can rule it out.
    const Case cases[] = {
        {"the screen, plain", kWhiteTex, false, screen, 0, false, true},
        {"texture 0 is plain too", 0, false, screen, 0, false, true},
        {"past every edge", kWhiteTex, false, beyond, 0, false, true},
        {"after other quads", kWhiteTex, false, screen, 0, true, true},
        {"a pixel short", kWhiteTex, false, short1, 0, false, false},
        {"a sprite", kSprite, false, screen, 0, false, false},
        {"the font atlas", kWhiteTex, true, screen, 0, false, false},
        {"turned, though it covers", kWhiteTex, false, {-800, -800, kW + 800, kH + 800}, 30, false, false}};
    for (const Case& c : cases) {
        UiBatch b;
        b.SetSolidTexture(kWhiteTex);
        // Added before SetTransform, so the small quad is not turned; it takes vertices 0 to 5.
        if (c.textBefore) {
            b.SetTexture(kSprite, false);
            b.AddQuad({10, 10, 20, 20}, 0, 0, 1, 1, Color::white());
        }
        // Read from the right: the screen's centre moves to the origin, the quad turns there, and
        // the centre moves back. With a turn of 0 the two moves cancel out and the rect stays as
        // given.
        b.SetTransform(Matrix4x4::TRS({kW / 2, kH / 2, 0}, Quaternion::Euler(0, 0, c.turn), {1, 1, 1}) *
                       Matrix4x4::TRS({-kW / 2, -kH / 2, 0}, Quaternion::identity(), {1, 1, 1}));
        b.SetTexture(c.texture, c.font);
        b.AddQuad(c.rect, 0, 0, 1, 1, shade);
        const auto cover = b.LastFullScreenQuad(kW, kH);
        ASSERT_EQ(cover.has_value(), c.coverExpected) << c.what;
        if (!cover) continue;
        // first is the index of the quad's first vertex in the batch, so one earlier quad of two
        // triangles puts it at 6.
        EXPECT_EQ(cover->first, c.textBefore ? 6u : 0u) << c.what;
        // The bytes of the shade's 0.2 and 0.5: 0.2 x 255 = 51, and 127.5 rounds up to 128.
        EXPECT_EQ(cover->b, 51) << c.what;
        EXPECT_EQ(cover->a, 128) << c.what;
    }
    // Of two shades the later one; a stacked one folded into it carries the composite colour.
    UiBatch b;
    b.SetSolidTexture(kWhiteTex);
    b.SetTexture(kWhiteTex, false);
    b.AddQuad(screen, 0, 0, 1, 1, shade);
    b.SetTexture(kSprite, false);
    b.AddQuad({10, 10, 20, 20}, 0, 0, 1, 1, Color::white());
    b.SetTexture(kWhiteTex, false);
    b.AddQuad(screen, 0, 0, 1, 1, {1, 0, 0, 0.5f});
    // The black quad lies directly on the red one with the same rect and texture, so it is folded
    // into it. The cover therefore starts at 12, after the first shade and the sprite; a separate
    // quad would start at 18.
    b.AddQuad(screen, 0, 0, 1, 1, {0, 0, 0, 0.5f});
    const auto cover = b.LastFullScreenQuad(kW, kH);
    ASSERT_TRUE(cover.has_value());
    EXPECT_EQ(cover->first, 12u);
    // Alpha is 1 - 0.5 x 0.5 = 0.75, or 191 of 255. Red keeps 0.5 x 0.5 = 0.25 of that, a third,
    // or 85. One step of slack covers the rounding of both inputs to bytes.
    EXPECT_NEAR(cover->a, 191, 1) << "0.5 over 0.5, each a byte";
    EXPECT_NEAR(cover->r, 85, 1) << "red under black, a third of the composite";
    // Clear forgets them.
    b.Clear();
    EXPECT_FALSE(b.LastFullScreenQuad(kW, kH).has_value());
}

TEST(UiFillTest, RadialFillStartsAtItsOriginAndTurnsTheAskedWay) {
    // A quarter from the bottom, clockwise, covers the lower-left quadrant of a square; counter-
    // clockwise the lower-right one.
    const render::UiRect r{0, 0, 100, 100};
    // The centre is at (50, 50) and y grows upwards, so both directions stay in the lower half and
    // differ only in the side they take.
    for (bool clockwise : {true, false}) {
        UiBatch b;
        b.AddImage(r, 0, 0, 1, 1, Color::white(), UiFill::Radial360, 0.25f, 0, clockwise);
        for (const auto& v : b.vertices()) {
            EXPECT_LE(v.y, 50.001f);
            if (clockwise)
                EXPECT_LE(v.x, 50.001f);
            else
                EXPECT_GE(v.x, 49.999f);
        }
    }
}

TEST(FontTest, LayoutWrapsAtSpacesAndAlignsInTheRect) {
    auto font = Font::Load(kFont);
    ASSERT_NE(font, nullptr);
    TextStyle style;
    style.fontSize = 40;
    style.alignment = 4;  // middle centre
    const float w = 300, h = 200;
    const auto one = font->Layout("Level 12", style, w, h);
    ASSERT_EQ(one.size(), 7u) << "a glyph per character but the space";
    // The bounds start inside out, so the first glyph sets all four of them.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const auto& g : one)
        x0 = std::min(x0, g.x0), x1 = std::max(x1, g.x1), y0 = std::min(y0, g.y0), y1 = std::max(y1, g.y1);
    // The bounds are those of the glyph quads and not of the text's advance or line height, so
    // they are only nearly centred, and less exactly down than across.
    EXPECT_NEAR((x0 + x1) * 0.5f, w * 0.5f, 4) << "centred across";
    EXPECT_NEAR((y0 + y1) * 0.5f, h * 0.5f, 8) << "centred down";

    // Too wide for one line: the break goes at a space, and both lines stay inside the width.
    const auto two = font->Layout("Tap to continue playing", style, 260, h);
    // Also inside out at the start; y grows upwards, so the top is the largest y1 and the bottom
    // the smallest y0.
    float top = -1e9f, bottom = 1e9f;
    for (const auto& g : two) {
        // A glyph quad may stick out of the 260 units by up to 2 on either side.
        EXPECT_GE(g.x0, -2);
        EXPECT_LE(g.x1, 262);
        top = std::max(top, g.y1);
        bottom = std::min(bottom, g.y0);
    }
    // The limit is 60 units, more than one line of size 40 takes, so the text must have been
    // broken.
    EXPECT_GT(top - bottom, 1.5f * 40) << "two lines";

    // Upper left starts at the top-left corner; a newline starts a line below.
    style.alignment = 0;
    const auto ul = font->Layout("A\nB", style, w, h);
    ASSERT_EQ(ul.size(), 2u);
    // A glyph has some space around it, so A starts near the corner and not exactly on it. B is on
    // the next line when its top lies under A's bottom.
    EXPECT_LT(ul[0].x0, 5);
    EXPECT_GT(ul[0].y1, h - 15);
    EXPECT_LT(ul[1].y1, ul[0].y0);
}

TEST(FontTest, AMissingFontIsAnErrorAndNull) {
    LogCapture log;
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/font.ttf"));
}

TEST(FontTest, ThePagesCutDownFontDrawsAndKernsAsTheFullOne) {
#ifndef FLATWALK_WEB_FONT
    GTEST_SKIP() << "the page's font is made by the web build";
#else
    auto full = Font::Load(kFont);
    auto page = Font::Load(FLATWALK_WEB_FONT);
    ASSERT_TRUE(full && page);
    EXPECT_EQ(page->atlasWidth(), full->atlasWidth());
    EXPECT_EQ(page->atlasHeight(), full->atlasHeight());
    // Kerning and metrics can agree while the glyph images do not, so the atlas is compared as a
    // whole, after its size.
    EXPECT_TRUE(page->atlas() == full->atlas()) << "the glyph atlases differ";
    EXPECT_EQ(page->ascent(), full->ascent());
    EXPECT_EQ(page->descent(), full->descent());
    EXPECT_EQ(page->lineGap(), full->lineGap());
    std::vector<uint32_t> cps;
    // The full font decides which code points are tested, so a character that the cut-down font
    // lost is reported below as missing.
    for (uint32_t c = 0; c < 0x2200; ++c)
        if (full->Find(c)) cps.push_back(c);
    ASSERT_GT(cps.size(), 190u);
    // Each ordered pair is looked up, more than 190 x 190 = 36100 of them. Differences are counted
    // instead of checked one by one, so a broken table gives one failure and not thousands.
    int kerned = 0, differ = 0;
    for (uint32_t a : cps) {
        const Font::Glyph* g = page->Find(a);
        ASSERT_NE(g, nullptr) << "code point " << a << " is missing";
        EXPECT_EQ(g->advance, full->Find(a)->advance) << "code point " << a;
        for (uint32_t b : cps) {
            const float k = full->Kerning(a, b);
            kerned += k != 0;
            differ += page->Kerning(a, b) != k;
        }
    }
    // Without this check two fonts that both lack kerning would agree on 0 for each pair and pass.
    EXPECT_GT(kerned, 1000) << "the full font's kerning did not come through";
    EXPECT_EQ(differ, 0) << "kerned pairs that differ";
#endif
}

#ifndef __EMSCRIPTEN__
// Compares bit for bit, without tolerance, so GlyphQuad must have no padding or unset fields.
// Empty lists are equal without calling memcmp, since data() may then be null.
static bool SameQuads(const std::vector<GlyphQuad>& a, const std::vector<GlyphQuad>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
}

// The bake is the desktop's: the web build's TrueType code packs the same font into other glyph
// quads and coverage bytes, which is why the page loads the baked file too.
TEST(FontTest, TheBakedUiFontIsAFreshBakeAndLaysTextOutExactlyAsTheTrueTypeFile) {
    auto fresh = Font::Load(kFont);
    ASSERT_NE(fresh, nullptr);
    auto baked = Font::LoadBaked(kBakedFont);
    ASSERT_NE(baked, nullptr);
    // A pair known to be kerned is checked against 0 first, because two missing tables would also
    // be equal.
    EXPECT_NE(baked->Kerning('A', 'V'), 0) << "the kerning table came along";
    EXPECT_EQ(baked->Kerning('A', 'V'), fresh->Kerning('A', 'V'));
    // The content's file is what the baker writes today (scripts/bake-font makes it again).
    const std::string tmp =
        (std::filesystem::temp_directory_path() / ("fw_fresh_" + std::to_string(getpid()) + ".font"))
            .string();
    // Saving the fresh font also tests the writer: the bytes compared next are its output and not
    // a rendering of the font in memory.
    ASSERT_TRUE(fresh->SaveBaked(tmp));
    EXPECT_TRUE(ReadAll(tmp) == ReadAll(kBakedFont))
        << "content/Font/ui.font is stale: run scripts/bake-font";
    std::filesystem::remove(tmp);
    ASSERT_EQ(baked->mipLevels().size(), fresh->mipLevels().size());
    for (size_t i = 0; i < baked->mipLevels().size(); ++i)
        EXPECT_TRUE(baked->mipLevels()[i] == fresh->mipLevels()[i]) << "mip level " << i;
    // The texts hold kerned pairs, characters of several UTF-8 bytes, a newline and a line that
    // has to wrap. The 5 is a literal of its own because a \x escape takes in each hex digit that
    // follows it, and would swallow the 5.
    for (const char* text :
         {"AVATAR To Wa, Yo! \xE2\x80\x9CQuoted\xE2\x80\x9D \xE2\x80\x93 caf\xC3\xA9 \xE2\x82\xAC"
          "5",
          "Tap to continue playing\nLevel 12", "\xE4\xB8\xAD?"}) {
        for (int alignment : {0, 4, 8}) {
            TextStyle style;
            style.fontSize = 37;
            style.alignment = alignment;
            EXPECT_TRUE(SameQuads(baked->Layout(text, style, 260, 200), fresh->Layout(text, style, 260, 200)))
                << text << " aligned " << alignment;
        }
        // MeasureLine is compared apart from Layout, at another size, since it returns a width and
        // no quads.
        EXPECT_EQ(baked->MeasureLine(text, 30), fresh->MeasureLine(text, 30)) << text;
    }
    // The GPU copy is all the renderer keeps: layout survives releasing the pixels.
    const auto before = baked->Layout("Level 1", {}, 300, 100);
    baked->ReleasePixels();
    EXPECT_TRUE(baked->atlas().empty());
    EXPECT_TRUE(SameQuads(baked->Layout("Level 1", {}, 300, 100), before));
}

#endif

TEST(FontTest, ABrokenBakedFontIsAnErrorAndNull) {
    const std::string good = ReadAll(kBakedFont);
    // A missing or nearly empty content file stops the test here, before the cuts below take it
    // for a good one.
    ASSERT_GT(good.size(), 1000u);
    const auto dir = std::filesystem::temp_directory_path();
    struct Case {
        const char* name;
        std::string bytes;
    };
    // In turn: the first three bytes replaced, only the first 60 bytes kept, the last byte
    // missing, one byte too many, and no bytes at all. The reader therefore has to check the
    // length in both directions and not only the start of the file.
    for (const Case& c :
         {Case{"fw_tag.font", "TTF" + good.substr(3)}, Case{"fw_short.font", good.substr(0, 60)},
          Case{"fw_cut.font", good.substr(0, good.size() - 1)}, Case{"fw_long.font", good + "x"},
          Case{"fw_empty.font", ""}}) {
        // The process id in the name keeps test processes that run at the same time from
        // overwriting each other's files.
        const std::string path = (dir / (std::to_string(getpid()) + c.name)).string();
        std::ofstream(path, std::ios::binary) << c.bytes;
        // Declared inside the loop, so each broken file has to produce its own error line that
        // names its path.
        LogCapture log;
        EXPECT_EQ(Font::LoadBaked(path), nullptr) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, path)) << c.name;
        std::filesystem::remove(path);
    }
    LogCapture log;
    EXPECT_EQ(Font::LoadBaked("/nonexistent/ui.font"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/ui.font"));
}

TEST(VectorIconTest, ShapesPaintInIconPixelsFromTheLowerLeft) {
    const auto icon = nlohmann::json::parse(R"({"size": [32, 32], "shapes": [
        {"type": "rect", "rect": [0, 0, 32, 8], "color": "#FF0000"},
        {"type": "circle", "center": [16, 20], "radius": 6, "color": "#00FF00"},
        {"type": "bogus", "color": "#0000FF"}]})");
    LogCapture log;
    // The last argument is the scale: 32 icon units become 64 pixels.
    const Bitmap img = RasteriseIcon(icon, "test icon", 2);
    ASSERT_TRUE(img.valid());
    EXPECT_EQ(img.width, 64);
    // The unknown shape is reported, and the checks below show that the other two are painted all
    // the same.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bogus"));
    // Bitmap rows count from the top while the icon's y counts from the bottom. Row 60 of 64 is
    // near y = 2, inside the rect; row 2 is near y = 31, above the circle. The circle's centre
    // (16, 20) doubles to (32, 40), which is row 64 - 40 = 24.
    const Bitmap::Pixel bottom = img.At(10, 60), top = img.At(10, 2), circle = img.At(32, 64 - 40);
    EXPECT_EQ(bottom.r, 255) << "the rect at y 0..8 is in the bottom rows";
    EXPECT_EQ(bottom.a, 255);
    EXPECT_EQ(top.a, 0) << "nothing at the top";
    EXPECT_EQ(circle.g, 255);
    EXPECT_EQ(circle.a, 255);
}

TEST(PoseTableTest, StatesPoseByNameOrClipAndLoopOrHold) {
    PoseTable t;
    LogCapture log;
    t.Load(nlohmann::json::parse(R"({
        "Walk": {"move": {"to": [0, 0.1, 0], "curve": "bounce", "cycles": 2}},
        "sink": {"move": {"to": [0, -1, 0]}},
        "Off":  {"visible": false},
        "Bad":  {"move": 3}})"),
           "test");
    // A pose that cannot be read is logged and left out, while the other entries of the same table
    // still load.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Bad"));
    EXPECT_FALSE(t.Has("Bad"));

    // A looping state wraps its normalized time; a bounce of two cycles is up at a quarter.
    EXPECT_NEAR(t.Evaluate("Walk", "", 0.25f, true).move.y, 0.1f, 1e-4f);
    // 3.25 wraps to 0.25, and two cycles make that 0.5 of one bounce, its highest point. At 0.5
    // the first bounce has just ended, so the height is 0 again.
    EXPECT_NEAR(t.Evaluate("Walk", "", 3.25f, true).move.y, 0.1f, 1e-4f);
    EXPECT_NEAR(t.Evaluate("Walk", "", 0.5f, true).move.y, 0.0f, 1e-4f);
    // Found by its clip name; a non-looping clip holds its end pose.
    EXPECT_NEAR(t.Evaluate("Drown", "sink", 0.5f).move.y, -0.5f, 1e-4f);
    // The default is not looping: a time of 7 is held at 1, where the move has reached its full
    // -1.
    EXPECT_NEAR(t.Evaluate("Drown", "sink", 7.0f).move.y, -1.0f, 1e-4f);
    EXPECT_FALSE(t.Evaluate("Off", "", 0).visible);
    // A state without a pose must leave the model as it is, so the result is the identity and not
    // an error.
    EXPECT_TRUE(t.Evaluate("Unknown", "", 0.3f).IsIdentity());
    // A layer at half weight moves half as far.
    EXPECT_NEAR(t.Evaluate("Drown", "sink", 1).Weighted(0.5f).move.y, -0.5f, 1e-4f);
}

TEST(RenderScaleTest, StepsDownOnMissedFramesUpOnRoomyOnesAndHoldsAFixedScale) {
    using render::RenderScale;
    const float budget = 1.0f / 60;
    RenderScale s;
    // A scale of 0 lets the frame times decide; the values above 0 further down fix it.
    s.Configure(0, budget);
    for (int i = 0; i < 100; ++i) s.AddFrame(budget * 0.9f);
    EXPECT_FLOAT_EQ(s.scale(), 1) << "inside the budget but without room: unchanged";
    for (int i = 0; i < 20; ++i) s.AddFrame(1.0f);
    EXPECT_FLOAT_EQ(s.scale(), 1) << "stalls (loading) are not drawing costs";
    // Three frames at twice the budget are enough for one step of 0.1. Configure with unchanged
    // values must not reset the count of missed frames, or the scale would never move in a
    // renderer that calls it each frame.
    for (int i = 0; i < 3; ++i) {
        s.Configure(0, budget);  // as the renderer does every frame
        s.AddFrame(budget * 2);
    }
    EXPECT_NEAR(s.scale(), 0.9f, 1e-5f);
    // More missed frames than the way down needs, so the scale has to stop at the floor.
    for (int i = 0; i < 300; ++i) s.AddFrame(budget * 2);
    EXPECT_FLOAT_EQ(s.scale(), RenderScale::kMinScale) << "never below the floor";
    // Going up is slower and in smaller steps: 120 frames at half the budget raise the scale by
    // only 0.05, where 3 missed ones lowered it by 0.1.
    for (int i = 0; i < 120; ++i) s.AddFrame(budget * 0.5f);
    EXPECT_NEAR(s.scale(), RenderScale::kMinScale + 0.05f, 1e-5f);

    s.Configure(0.8f, budget);
    // These frames would lower an automatic scale; a fixed one ignores them.
    for (int i = 0; i < 30; ++i) s.AddFrame(budget * 3);
    EXPECT_FLOAT_EQ(s.scale(), 0.8f);
    s.Configure(0.1f, budget);
    EXPECT_FLOAT_EQ(s.scale(), RenderScale::kMinScale) << "a fixed scale is clamped to the floor";
}
