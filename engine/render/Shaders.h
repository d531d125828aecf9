#pragma once
// GLSL bodies of the renderer's programs. They are valid as GLSL 3.30 core and GLSL ES 3.00 alike;
// ShaderProgram prepends the version line of the platform.
//
// Every program takes the shade fold, uShade: rgb, a full-screen shade's colour times its alpha;
// a, its alpha (zero, the default, changes nothing). Each colour drawn is mixed toward the shade
// as the shade blended over it would mix it. The renderer's blends take convex combinations of
// a colour and what lies under it, which commute with that mix, so a frame drawn with the fold
// looks as it would with the shade blended over it at the end, without that pass over every
// pixel. The colours are flat, so the mix is done per vertex; textured UI, whose colour is the
// vertex colour times the texture, is drawn under a shade by kUiShadedFragment, which scales per
// vertex and adds its uShadeAdd (the shade's part) per fragment.

#include <array>
#include <cstddef>

namespace fw::render::shaders {

// Lit meshes, instanced: a model matrix, a colour, a world-space plane (n, d) whose negative side
// is drawn in the dark colour, the dark colour with an "unlit" flag in its alpha, and a mask of
// box faces to leave out. Lighting is per vertex and flat across each triangle: the shapes are
// low-poly primitives, and the software rasteriser's cost grows with every value interpolated per
// fragment. Meshes without a plane-reveal material use kMeshFragment (one flat colour); the
// others kRevealFragment.
inline const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iPlane;
layout(location = 8) in vec4 iDark;
layout(location = 9) in float iHiddenFaces;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uShade;
flat out vec4 vLit;
flat out vec3 vDarkLit;
out float vSide;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 n = normalize(transpose(inverse(mat3(model))) * aNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 lit = iDark.a > 0.5 ? iColor.rgb : iColor.rgb * (uAmbient + uLightColor * diffuse);
    vLit = vec4(lit * (1.0 - uShade.a) + uShade.rgb, iColor.a);
    vDarkLit = iDark.rgb * (0.8 + 0.3 * diffuse) * (1.0 - uShade.a) + uShade.rgb;
    vSide = dot(iPlane.xyz, world.xyz) + iPlane.w;
    gl_Position = uViewProj * world;
    // A box face in the instance's mask (bit i: face i, its normal +x, -x, +y, -y, +z, -z) goes
    // past the far plane, so the clipper drops its triangles before they are rasterised.
    int hidden = int(iHiddenFaces + 0.5);
    if (hidden != 0) {
        vec3 a = abs(aNormal);
        int face = a.x > 0.5 ? (aNormal.x > 0.0 ? 0 : 1) : a.y > 0.5 ? (aNormal.y > 0.0 ? 2 : 3)
                                                                     : (aNormal.z > 0.0 ? 4 : 5);
        if (((hidden >> face) & 1) != 0) gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
    }
}
)";

inline const char* kMeshFragment = R"(
flat in vec4 vLit;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vLit;
}
)";

inline const char* kRevealFragment = R"(
flat in vec4 vLit;
flat in vec3 vDarkLit;
in float vSide;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vSide < 0.0 ? vec4(vDarkLit, vLit.a) : vLit;
}
)";

// Soft discs: blob shadows (horizontal, on the ground) and particles (facing the camera), one
// program for both so that a software rasteriser compiles one fewer at start-up. Per instance:
// the centre and a size (world units), and a colour; uRight and uUp span the disc (world units per
// unit of size), uInner is where the edge starts to fade (0..1 of the radius). The colour is the
// instance's at every corner, so it is flat: the inputs are then laid out as the UI program's
// (smooth vec2, flat vec4), and llvmpipe builds one triangle-setup routine for both (about 7 ms
// of the first frame each) instead of two.
inline const char* kDiscVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec4 uShade;
out vec2 vUv;
flat out vec4 vColor;
void main() {
    vUv = aCorner;
    vColor = vec4(iColor.rgb * (1.0 - uShade.a) + uShade.rgb, iColor.a);
    vec3 p = iPosSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iPosSize.w;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

inline const char* kDiscFragment = R"(
in vec2 vUv;
flat in vec4 vColor;
uniform float uInner;
layout(location = 0) out vec4 fragColor;
void main() {
    float r = length(vUv);
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(uInner, 1.0, r)));
}
)";

// UI: quads with a texture (RGBA sprites, or the one-channel font atlas). Every triangle of the
// UI batch has one colour at all three corners, so the colour is flat: a software rasteriser then
// interpolates nothing for it, which cuts the cost of the large translucent quads (window shades,
// masks) by a third.
inline const char* kUiVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
uniform vec4 uShade;
out vec2 vUv;
flat out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = vec4(aColor.rgb * (1.0 - uShade.a) + uShade.rgb, aColor.a);
    gl_Position = uProj * vec4(aPosition, 1.0);
}
)";

// The textured UI's colour, shared by the two programs that draw it: the vertex colour times the
// texture (the font atlas gives coverage in red).
inline constexpr char kUiTexturedColour[] = R"(
in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uTexture;
uniform int uAlphaTexture;  // 1: coverage in red (the font atlas)
layout(location = 0) out vec4 fragColor;
vec4 TexturedColour() {
    vec4 t = texture(uTexture, vUv);
    if (uAlphaTexture == 1) t = vec4(1.0, 1.0, 1.0, t.r);
    return vColor * t;
}
)";

/// Two GLSL texts as one, at compile time (the programs keep their sources by pointer).
template <size_t A, size_t B>
constexpr std::array<char, A + B - 1> JoinSource(const char (&a)[A], const char (&b)[B]) {
    std::array<char, A + B - 1> out{};
    for (size_t i = 0; i + 1 < A; ++i) out[i] = a[i];
    for (size_t i = 0; i < B; ++i) out[A - 1 + i] = b[i];
    return out;
}

inline constexpr auto kUiFragmentText = JoinSource(kUiTexturedColour, R"(
void main() {
    fragColor = TexturedColour();
}
)");
inline const char* kUiFragment = kUiFragmentText.data();

// The textured UI under a folded shade: as kUiFragment, plus the shade's part. A program of its
// own, because the add costs every textured pixel of every frame about 3% of a frame's
// instructions on llvmpipe, and most frames have no shade.
inline constexpr auto kUiShadedFragmentText = JoinSource(kUiTexturedColour, R"(
uniform vec3 uShadeAdd;
void main() {
    fragColor = TexturedColour();
    fragColor.rgb += uShadeAdd;
}
)");
inline const char* kUiShadedFragment = kUiShadedFragmentText.data();

// UI images without a sprite: the colour alone. A separate program, because a software
// rasteriser runs the texture fetch of a uniform branch anyway and it doubles the cost.
inline const char* kUiSolidFragment = R"(
in vec2 vUv;
flat in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

}  // namespace fw::render::shaders
