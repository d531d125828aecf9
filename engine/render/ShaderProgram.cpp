/*
 * Turns a pair of GLSL bodies into a linked program, once, when first needed. Define only records
 * the sources; Use and Uniform both go through Build, which takes a binary from the cache or else
 * collects a compile that Begin started earlier or Issue starts on the spot. The begun handles
 * belong to work still in the driver, and program_ is set only after a successful link. Release
 * returns everything to the state just after Define.
 */
#include "engine/render/ShaderProgram.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/ProgramCache.h"

namespace fw::render {
namespace {

GLuint StartCompile(GLenum type, const char* body) {
    // GL joins the two strings into one source, so the version line comes first, where GLSL
    // requires it; the null lengths mean both are zero-terminated.
    const char* parts[2] = {gl::ShaderVersionLine(), body};
    GLuint s = glCreateShader(type);
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    return s;
}

/// Whether shader `s` compiled; if not, its info log is an error line naming the program.
bool Compiled(GLuint s, GLenum type, const std::string& name) {
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return true;
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::ErrorF("shader {} ({}): {}", name, type == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
    return false;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    Release();
}

void ShaderProgram::Define(const std::string& name, const char* vertexBody, const char* fragmentBody,
                           ProgramCache* cache) {
    // Drops what the old sources built. With no handles set this makes no GL call.
    Release();
    name_ = name;
    vertexBody_ = vertexBody;
    fragmentBody_ = fragmentBody;
    cache_ = cache;
}

void ShaderProgram::Release() {
    if (program_) glDeleteProgram(program_);
    if (begunProgram_) glDeleteProgram(begunProgram_);
    if (begunVertex_) glDeleteShader(begunVertex_);
    if (begunFragment_) glDeleteShader(begunFragment_);
    program_ = begunProgram_ = begunVertex_ = begunFragment_ = 0;
    // Clearing this gives a failed program another attempt, and the locations go too because they
    // belong to the deleted program.
    tried_ = false;
    uniforms_.clear();
}

bool ShaderProgram::Build() {
    if (tried_) return program_ != 0;
    // Set before any work, so a failure is logged once and later calls just return false.
    tried_ = true;
    if (!vertexBody_ || !fragmentBody_) {
        Log::Error("shader: a program was used before it was defined");
        return false;
    }
    if (cache_) {
        program_ = cache_->Link(name_, vertexBody_, fragmentBody_);
        if (program_) return true;
    }
    if (!begunProgram_) Issue();
    // Only the link status is asked for: it waits for both compiles, and it fails when either
    // did, which is when their logs are read.
    const GLuint p = begunProgram_, vs = begunVertex_, fs = begunFragment_;
    // The locals own the handles from here; left in the members, they would be deleted a second
    // time by Release.
    begunProgram_ = begunVertex_ = begunFragment_ = 0;
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        const bool vsOk = Compiled(vs, GL_VERTEX_SHADER, name_);
        const bool fsOk = Compiled(fs, GL_FRAGMENT_SHADER, name_);
        // Both shaders compiled, so the fault lies in the link itself and only the program's log
        // explains it.
        if (vsOk && fsOk) {
            char log[2048] = {};
            glGetProgramInfoLog(p, sizeof log, nullptr, log);
            Log::ErrorF("shader {} (link): {}", name_, log);
        }
    }
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (!ok) {
        glDeleteProgram(p);
        return false;
    }
    program_ = p;
    if (cache_) cache_->Store(name_, vertexBody_, fragmentBody_, p);
    return true;
}

void ShaderProgram::Begin() {
    if (tried_ || begunProgram_ || !vertexBody_ || !fragmentBody_) return;
    if (cache_ && ProgramCache::Supported()) return;
    Issue();
}

void ShaderProgram::Issue() {
    begunVertex_ = StartCompile(GL_VERTEX_SHADER, vertexBody_);
    begunFragment_ = StartCompile(GL_FRAGMENT_SHADER, fragmentBody_);
    begunProgram_ = glCreateProgram();
    glAttachShader(begunProgram_, begunVertex_);
    glAttachShader(begunProgram_, begunFragment_);
#ifndef __EMSCRIPTEN__
    // The hint takes effect at the next link, so it has to come before glLinkProgram.
    if (cache_) glProgramParameteri(begunProgram_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
    glLinkProgram(begunProgram_);
}

void ShaderProgram::Use() {
    Build();
    // After a failed build this binds 0, so the previously used program does not stay current.
    glUseProgram(program_);
}

int ShaderProgram::Uniform(const char* name) {
    if (!Build()) return -1;
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const int loc = glGetUniformLocation(program_, name);
    // A location of -1 is remembered as well, sparing GL a repeated query for an inactive name.
    uniforms_[name] = loc;
    return loc;
}

}  // namespace fw::render
