#pragma once
// A linked GL program built from GLSL bodies shared by desktop GL 3.3 and WebGL 2: the version
// line (and the web's default precision) is prepended here, nothing else differs. Internal to
// the renderer; needs a current GL context.
//
// A program is built when it is first used, not when it is defined: a one-off capture whose frame
// shows no particles or fading models never compiles those programs (each one a few hundred KB
// of the driver's memory and milliseconds of compile). Runs that draw many frames meet every
// program before the first (Renderer::PrepareStates), so none is built mid-game.

#include <string>
#include <unordered_map>

namespace fw::render {

class ProgramCache;

class ShaderProgram {
  public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    /// Remembers the program's sources (static texts, kept by pointer) to be built at first use;
    /// `cache` (may be null) links it from a binary kept by an earlier run and keeps its binary.
    void Define(const std::string& name, const char* vertexBody, const char* fragmentBody,
                ProgramCache* cache = nullptr);
    /// Hands the program's compile and link to the driver without waiting for them (nothing is
    /// asked back, so a driver that compiles on its own time does it while the caller goes on);
    /// the next Build or Use collects the result. Does nothing once built or tried, or when the
    /// program has a cache, which links from a binary instead.
    void Begin();
    /// Builds the program now unless that was done or tried: from the cache's binary, else
    /// compiled and linked (or the result of Begin collected). False with an error line (the GL
    /// info log, naming the program) when it fails; a failed program is not tried again and draws
    /// nothing.
    bool Build();
    /// Deletes the program (the context must be current); a later use builds it again.
    void Release();
    /// Binds the program, building it first if needed.
    void Use();
    /// The uniform's location; -1 when the program has no such active uniform (or failed to build).
    int Uniform(const char* name);
    /// True once the program is built and linked.
    bool valid() const { return program_ != 0; }

  private:
    /// Hands the compiles and the link to the driver (into the begun handles).
    void Issue();

    std::string name_;
    const char* vertexBody_ = nullptr;
    const char* fragmentBody_ = nullptr;
    ProgramCache* cache_ = nullptr;
    unsigned program_ = 0;
    bool tried_ = false;  // Build ran since Define or Release
    // Handed to the driver by Begin and not yet collected by Build: the program and its shaders.
    unsigned begunProgram_ = 0, begunVertex_ = 0, begunFragment_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};

}  // namespace fw::render
