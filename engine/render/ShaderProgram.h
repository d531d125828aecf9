#pragma once
// A linked GL program built from GLSL bodies shared by desktop GL 3.3 and WebGL 2: the version
// line (and the web's default precision) is prepended here, nothing else differs. Internal to
// the renderer; needs a current GL context.

#include <string>
#include <unordered_map>

namespace fw::render {

class ShaderProgram {
  public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Compiles and links; false with an error line (the GL info log, naming `name`) on failure.
    bool Build(const std::string& name, const char* vertexBody, const char* fragmentBody);
    /// Deletes the program (the context must be current).
    void Release();
    /// Binds the program.
    void Use() const;
    /// The uniform's location; -1 when the program has no such active uniform.
    int Uniform(const char* name);
    bool valid() const { return program_ != 0; }

  private:
    unsigned program_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};

}  // namespace fw::render
