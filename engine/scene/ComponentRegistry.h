#pragma once
// Creates components by the type name that content uses ("BoxCollider", "TriggerProxy").
// Engine modules and the game register their types at start-up.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class Component;

class ComponentRegistry {
  public:
    using Factory = std::function<std::shared_ptr<Component>()>;

    /// Registers (or replaces) the factory for a type name.
    static void Register(const std::string& typeName, Factory factory);
    template <class T>
    static void Register(const std::string& typeName) {
        Register(typeName, [] { return std::make_shared<T>(); });
    }
    /// A new component of the named type; null when the name is unknown.
    static std::shared_ptr<Component> Create(const std::string& typeName);
    /// True when the name has a factory.
    static bool Has(const std::string& typeName);
    /// Every registered name, sorted.
    static std::vector<std::string> Names();
};

}  // namespace fw
