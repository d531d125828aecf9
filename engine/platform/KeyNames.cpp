#include "engine/platform/KeyNames.h"

#include <SDL.h>

namespace fw {

bool IsKeyName(const std::string& name) {
    // A table lookup in SDL (case-insensitive); it needs no initialised video subsystem.
    return !name.empty() && SDL_GetKeyFromName(name.c_str()) != SDLK_UNKNOWN;
}

}  // namespace fw
