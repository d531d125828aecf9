#pragma once
// The one place that includes the GL API. Desktop builds use OpenGL 3.3 core through epoxy; the
// web build uses OpenGL ES 3.0 (WebGL 2). Renderer code calls only what both offer: vertex array
// objects, instancing, framebuffer objects, R8/RGBA8 textures, no fixed-function state.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace fw::gl {

/// The first line of every shader: the only text that differs between desktop GL and WebGL 2.
inline const char* ShaderVersionLine() {
#ifdef __EMSCRIPTEN__
    return "#version 300 es\nprecision highp float;\n";
#else
    return "#version 330 core\n";
#endif
}

}  // namespace fw::gl
