#include "engine/render/ShaderProgram.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/ProgramCache.h"

namespace fw::render {
namespace {

GLuint Compile(GLenum type, const char* body, const std::string& name) {
    const char* parts[2] = {gl::ShaderVersionLine(), body};
    GLuint s = glCreateShader(type);
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::ErrorF("shader {} ({}): {}", name, type == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    Release();
}

void ShaderProgram::Define(const std::string& name, const char* vertexBody, const char* fragmentBody,
                           ProgramCache* cache) {
    Release();
    name_ = name;
    vertexBody_ = vertexBody;
    fragmentBody_ = fragmentBody;
    cache_ = cache;
}

void ShaderProgram::Release() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
    tried_ = false;
    uniforms_.clear();
}

bool ShaderProgram::Build() {
    if (tried_) return program_ != 0;
    tried_ = true;
    if (!vertexBody_ || !fragmentBody_) {
        Log::Error("shader: a program was used before it was defined");
        return false;
    }
    if (cache_) {
        program_ = cache_->Link(name_, vertexBody_, fragmentBody_);
        if (program_) return true;
    }
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody_, name_);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody_, name_);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
#ifndef __EMSCRIPTEN__
    if (cache_) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::ErrorF("shader {} (link): {}", name_, log);
        glDeleteProgram(p);
        return false;
    }
    program_ = p;
    if (cache_) cache_->Store(name_, vertexBody_, fragmentBody_, p);
    return true;
}

void ShaderProgram::Use() {
    Build();
    glUseProgram(program_);
}

int ShaderProgram::Uniform(const char* name) {
    if (!Build()) return -1;
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const int loc = glGetUniformLocation(program_, name);
    uniforms_[name] = loc;
    return loc;
}

}  // namespace fw::render
