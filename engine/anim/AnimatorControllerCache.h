#pragma once
// The engine's store of loaded animation controllers: each asset is read and parsed once per
// engine, then shared by every Animator that names it (controllers are immutable).

#include <map>
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace fw {

class AnimatorController;

class AnimatorControllerCache : public EngineService {
  public:
    /// Made by Engine::Service on first use.
    explicit AnimatorControllerCache(Engine& engine) : engine_(engine) {}

    /// The controller at resource path `path` (tries the bare path, then ".json"). Null, with an
    /// error line, when missing or not JSON; a failed path is retried on the next call.
    std::shared_ptr<const AnimatorController> Load(const std::string& path);
    /// Forgets every loaded controller (content reload, tests); Animators keep theirs.
    void Clear() { cache_.clear(); }

  private:
    Engine& engine_;
    std::map<std::string, std::shared_ptr<const AnimatorController>> cache_;
};

}  // namespace fw
