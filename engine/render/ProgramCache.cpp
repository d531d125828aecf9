#include "engine/render/ProgramCache.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

#include <unistd.h>

#include "engine/log/Log.h"
#include "engine/render/Gl.h"

namespace fw::render {
namespace {

// The file: the magic, the driver id (u32 length, bytes), the entry count (u32), then each entry
// as key (u64), binary format (u32), size (u32) and the binary. Native byte order: the file never
// leaves the machine that wrote it.
constexpr char kMagic[8] = {'F', 'W', 'P', 'R', 'O', 'G', 'S', '1'};
constexpr size_t kMaxEntries = 64;             // the oldest go first: sources change, binaries stay
constexpr size_t kMaxFileBytes = 64u << 20;    // anything larger is not ours
constexpr size_t kMaxBinaryBytes = 16u << 20;  // one program

/// Reads consecutive values out of a byte buffer; every read past the end fails.
struct Reader {
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
    bool Take(void* out, size_t n) {
        if (n > bytes.size() - at) return false;
        std::memcpy(out, bytes.data() + at, n);
        at += n;
        return true;
    }
};

template <typename T>
void Put(std::vector<uint8_t>& out, const T& value) {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

}  // namespace

ProgramCache::ProgramCache(std::string path) : path_(std::move(path)) {}

bool ProgramCache::Supported() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    if (epoxy_gl_version() < 41 && !epoxy_has_gl_extension("GL_ARB_get_program_binary")) return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
#endif
}

std::string ProgramCache::DriverId() {
    std::string id;
    for (const GLenum what : {GL_VENDOR, GL_RENDERER, GL_VERSION}) {
        const auto* s = reinterpret_cast<const char*>(glGetString(what));
        id += s ? s : "?";
        id += '\n';
    }
    return id;
}

uint64_t ProgramCache::Key(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    // FNV-1a over the texts, each ended by a zero byte so that no two splits hash alike.
    uint64_t h = 14695981039346656037ull;
    auto add = [&h](const char* s, size_t n) {
        for (size_t i = 0; i < n; ++i) h = (h ^ uint8_t(s[i])) * 1099511628211ull;
        h = (h ^ 0) * 1099511628211ull;
    };
    const char* version = gl::ShaderVersionLine();  // prepended to both sources
    add(version, std::strlen(version));
    add(name.data(), name.size());
    add(vertexSource, std::strlen(vertexSource));
    add(fragmentSource, std::strlen(fragmentSource));
    return h;
}

void ProgramCache::Load() {
    if (loaded_) return;
    loaded_ = true;
    enabled_ = !path_.empty() && Supported();
    if (!enabled_) return;
    driver_ = DriverId();
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;  // the first run: nothing kept yet
    std::vector<uint8_t> bytes;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0);
    bool ok = size >= 0 && size_t(size) <= kMaxFileBytes;
    if (ok) {
        bytes.resize(size_t(size));
        ok = bool(in.read(reinterpret_cast<char*>(bytes.data()), size));
    }
    Reader r{bytes};
    char magic[sizeof kMagic] = {};
    uint32_t driverBytes = 0, count = 0;
    ok = ok && r.Take(magic, sizeof magic) && std::memcmp(magic, kMagic, sizeof magic) == 0 &&
         r.Take(&driverBytes, 4) && driverBytes <= 4096;
    std::string driver(ok ? driverBytes : 0, '\0');
    ok = ok && r.Take(driver.data(), driver.size()) && r.Take(&count, 4) && count <= kMaxEntries;
    std::vector<Entry> entries;
    for (uint32_t i = 0; ok && i < count; ++i) {
        Entry e;
        uint32_t n = 0;
        ok = r.Take(&e.key, 8) && r.Take(&e.format, 4) && r.Take(&n, 4) && n > 0 && n <= kMaxBinaryBytes;
        if (ok) {
            e.binary.resize(n);
            ok = r.Take(e.binary.data(), n);
        }
        entries.push_back(std::move(e));
    }
    if (!ok || r.at != bytes.size()) {
        Log::WarningF("renderer: program cache {} is unreadable; programs are compiled and it is rewritten",
                      path_);
        dirty_ = true;
        return;
    }
    // Another driver's binaries mean nothing here; they are replaced as programs are compiled.
    if (driver != driver_) {
        dirty_ = true;
        return;
    }
    entries_ = std::move(entries);
}

unsigned ProgramCache::Link(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    Load();
    if (!enabled_) return 0;
#ifdef __EMSCRIPTEN__
    (void)name, (void)vertexSource, (void)fragmentSource;
    return 0;
#else
    const uint64_t key = Key(name, vertexSource, fragmentSource);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->key != key) continue;
        GLuint p = glCreateProgram();
        glProgramBinary(p, GLenum(it->format), it->binary.data(), GLsizei(it->binary.size()));
        GLint linked = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &linked);
        if (linked) return p;
        // Refused (a driver that changed without changing its strings, a damaged binary): the
        // program is compiled and its new binary takes the place of this one.
        glDeleteProgram(p);
        entries_.erase(it);
        dirty_ = true;
        return 0;
    }
    return 0;
#endif
}

void ProgramCache::Store(const std::string& name, const char* vertexSource, const char* fragmentSource,
                         unsigned program) {
    Load();
    if (!enabled_ || !program) return;
#ifdef __EMSCRIPTEN__
    (void)name, (void)vertexSource, (void)fragmentSource;
#else
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || size_t(length) > kMaxBinaryBytes) return;
    Entry e;
    e.key = Key(name, vertexSource, fragmentSource);
    e.binary.resize(size_t(length));
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, e.binary.data());
    if (written <= 0) return;
    e.binary.resize(size_t(written));
    e.format = format;
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->key == e.key) {
            entries_.erase(it);
            break;
        }
    entries_.insert(entries_.begin(), std::move(e));
    if (entries_.size() > kMaxEntries) entries_.resize(kMaxEntries);
    dirty_ = true;
#endif
}

bool ProgramCache::Save() {
    if (!enabled_ || !dirty_) return true;
    std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
    Put(out, uint32_t(driver_.size()));
    out.insert(out.end(), driver_.begin(), driver_.end());
    Put(out, uint32_t(entries_.size()));
    for (const Entry& e : entries_) {
        Put(out, e.key);
        Put(out, e.format);
        Put(out, uint32_t(e.binary.size()));
        out.insert(out.end(), e.binary.begin(), e.binary.end());
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path_);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const std::string temp = path_ + "." + std::to_string(getpid()) + ".tmp";
    bool ok = false;
    if (std::FILE* f = std::fopen(temp.c_str(), "wb")) {
        ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
        ok = std::fclose(f) == 0 && ok;
    }
    if (ok) {
        fs::rename(temp, target, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temp, ec);
        Log::WarningF("renderer: program cache {} cannot be written; programs are compiled next time", path_);
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace fw::render
