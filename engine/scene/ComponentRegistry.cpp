/*
 * Keeps one process-wide map from type name to factory, which registration fills and creation
 * looks up.
 */
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>
#include <map>

#include "engine/scene/Component.h"

namespace fw {
namespace {
// Built on the first call, so registering from another file's static initialiser finds a
// constructed map.
std::map<std::string, ComponentRegistry::Factory>& Table() {
    static std::map<std::string, ComponentRegistry::Factory> t;
    return t;
}
}  // namespace

void ComponentRegistry::Register(const std::string& typeName, Factory factory) {
    Table()[typeName] = std::move(factory);
}

std::shared_ptr<Component> ComponentRegistry::Create(const std::string& typeName) {
    auto it = Table().find(typeName);
    // Calling an empty std::function would throw, so one counts as unknown.
    if (it == Table().end() || !it->second) return nullptr;
    return it->second();
}

bool ComponentRegistry::Has(const std::string& typeName) {
    return Table().count(typeName) > 0;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [k, v] : Table()) out.push_back(k);
    return out;
}

}  // namespace fw
