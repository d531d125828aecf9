/*
 * Keeps one process-wide list of reset functions, filled as singletons are created and emptied
 * from the back by DestroyAll, and derives short class names.
 */
#include "game/frame/Singleton.h"

#include <cxxabi.h>

#include <cstdlib>

namespace {
std::vector<std::function<void()>>& Resets() {
    // Built on first call, so a singleton created during static initialization can already record
    // itself.
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

void SingletonRegistry::Record(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
}

void SingletonRegistry::DestroyAll() {
    // A destructor may touch another singleton and create it again; loop until none are left.
    while (!Resets().empty()) {
        // Taken off the list before it runs, because the reset may record a new singleton and so
        // change the vector.
        auto fn = std::move(Resets().back());
        Resets().pop_back();
        fn();
    }
}

size_t SingletonRegistry::Count() {
    return Resets().size();
}

std::string SingletonTypeName(const std::type_info& type) {
    int status = 0;
    char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && d) ? d : type.name();
    std::free(d);
    // Keeps what follows the last "::", so "game::SoundMgr" becomes "SoundMgr".
    auto colon = name.rfind("::");
    if (colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}
