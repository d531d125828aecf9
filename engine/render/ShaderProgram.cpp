#include "engine/render/ShaderProgram.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/render/Gl.h"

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

void ShaderProgram::Release() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
    uniforms_.clear();
}

bool ShaderProgram::Build(const std::string& name, const char* vertexBody, const char* fragmentBody) {
    Release();
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, name);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::ErrorF("shader {} (link): {}", name, log);
        glDeleteProgram(p);
        return false;
    }
    program_ = p;
    return true;
}

void ShaderProgram::Use() const {
    glUseProgram(program_);
}

int ShaderProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const int loc = glGetUniformLocation(program_, name);
    uniforms_[name] = loc;
    return loc;
}

}  // namespace fw::render
