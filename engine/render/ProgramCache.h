#pragma once
// Linked GL programs kept between runs as the driver's own binaries (glGetProgramBinary), so a
// later start links each program from its binary instead of compiling GLSL. On llvmpipe the GLSL
// compiler's first use alone leaves about 7 MB of the driver's memory behind, and every compile
// takes milliseconds; a program linked from its binary skips both.
//
// One file holds the binaries of one driver (vendor, renderer and version strings): a file made
// by another driver, a damaged file or a binary the driver refuses only means the programs are
// compiled from their sources again and the file is rewritten. Internal to the renderer; needs a
// current GL context. The web build (WebGL 2 has no program binaries) never keeps one.

#include <cstdint>
#include <string>
#include <vector>

namespace fw::render {

class ProgramCache {
  public:
    /// `path`: the cache file; empty keeps no cache (every program is compiled).
    explicit ProgramCache(std::string path = {});
    ProgramCache(const ProgramCache&) = delete;
    ProgramCache& operator=(const ProgramCache&) = delete;

    /// A program linked from the stored binary of exactly these sources, or 0 when there is none
    /// or the driver refuses it (then it is dropped). Reads the file on first use.
    unsigned Link(const std::string& name, const char* vertexSource, const char* fragmentSource);
    /// Keeps the binary of `program`, freshly linked from these sources, for the file; the
    /// program should have been linked with GL_PROGRAM_BINARY_RETRIEVABLE_HINT set.
    void Store(const std::string& name, const char* vertexSource, const char* fragmentSource,
               unsigned program);
    /// Writes the file when a binary was stored since it was read: into a temporary file renamed
    /// over it, so that another process reads the old file or the new one, never half of one.
    /// False, with a warning, when it cannot be written (the programs then compile next time).
    bool Save();

    /// True when this context can hand out program binaries (never on the web).
    static bool Supported();

  private:
    struct Entry {
        uint64_t key = 0;  // hash of the name and both sources
        uint32_t format = 0;
        std::vector<uint8_t> binary;
    };
    void Load();
    static uint64_t Key(const std::string& name, const char* vertexSource, const char* fragmentSource);
    static std::string DriverId();

    std::string path_;
    std::string driver_;          // of the current context, read at Load
    std::vector<Entry> entries_;  // newest first
    bool loaded_ = false;         // Load has run
    bool dirty_ = false;          // a binary was stored or dropped since Load
    bool enabled_ = false;        // a path is set and the context supports binaries
};

}  // namespace fw::render
