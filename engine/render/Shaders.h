#pragma once
// GLSL bodies of the renderer's programs. They are valid as GLSL 3.30 core and GLSL ES 3.00 alike;
// ShaderProgram prepends the version line of the platform.

namespace fw::render::shaders {

// Lit meshes, instanced: a model matrix, a colour, a world-space plane (n, d) whose negative side
// is drawn in the dark colour, and the dark colour with an "unlit" flag in its alpha. Lighting is
// per vertex and flat across each triangle: the shapes are low-poly primitives, and the software
// rasteriser's cost grows with every value interpolated per fragment. Meshes without a
// plane-reveal material use kMeshFragment (one flat colour); the others kRevealFragment.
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
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
flat out vec4 vLit;
flat out vec3 vDarkLit;
out float vSide;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 n = normalize(transpose(inverse(mat3(model))) * aNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 lit = iDark.a > 0.5 ? iColor.rgb : iColor.rgb * (uAmbient + uLightColor * diffuse);
    vLit = vec4(lit, iColor.a);
    vDarkLit = iDark.rgb * (0.8 + 0.3 * diffuse);
    vSide = dot(iPlane.xyz, world.xyz) + iPlane.w;
    gl_Position = uViewProj * world;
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

// Blob shadows: a horizontal disc per instance (centre, radius) with a soft edge.
inline const char* kShadowVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iBlob;
layout(location = 2) in vec4 iTint;
uniform mat4 uViewProj;
out vec2 vUv;
out float vAlpha;
void main() {
    vUv = aCorner;
    vAlpha = iTint.a;
    vec3 p = iBlob.xyz + vec3(aCorner.x, 0.0, aCorner.y) * iBlob.w;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

inline const char* kShadowFragment = R"(
in vec2 vUv;
in float vAlpha;
uniform vec3 uShadowColor;
layout(location = 0) out vec4 fragColor;
void main() {
    float r = length(vUv);
    float a = vAlpha * (1.0 - smoothstep(0.3, 1.0, r));
    fragColor = vec4(uShadowColor, a);
}
)";

// Particles: camera-facing soft discs (centre, size in world units, colour).
inline const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aCorner;
    vColor = iColor;
    vec3 p = iPosSize.xyz + (uCamRight * aCorner.x + uCamUp * aCorner.y) * (0.5 * iPosSize.w);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

inline const char* kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    float r = length(vUv);
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.55, 1.0, r)));
}
)";

// UI: quads with a texture (RGBA sprites, or the one-channel font atlas).
inline const char* kUiVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProj * vec4(aPosition, 1.0);
}
)";

inline const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uAlphaTexture;  // 1: coverage in red (the font atlas)
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    if (uAlphaTexture == 1) t = vec4(1.0, 1.0, 1.0, t.r);
    fragColor = vColor * t;
}
)";

// UI images without a sprite: the colour alone. A separate program, because a software
// rasteriser runs the texture fetch of a uniform branch anyway and it doubles the cost.
inline const char* kUiSolidFragment = R"(
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

}  // namespace fw::render::shaders
