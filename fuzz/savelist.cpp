// The save's list and dictionary readers: any text as the string stored under a list key.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/log/Log.h"
#include "game/frame/Serialization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fw::Log::SetConsoleEnabled(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Serialization<int>::FromJson(text, "fuzz");
    Serialization<float>::FromJson(text, "fuzz");
    Serialization<bool>::FromJson(text, "fuzz");
    Serialization<std::string>::FromJson(text, "fuzz");
    Serialization<std::string, int>::FromJson(text, "fuzz");
    Serialization<int, float>::FromJson(text, "fuzz");
    // What is read back is written again: the writer must take whatever the reader gave.
    Serialization<float>(Serialization<float>::FromJson(text, "fuzz").target).ToJson();
    Serialization<std::string>(Serialization<std::string>::FromJson(text, "fuzz").target).ToJson();
    return 0;
}
