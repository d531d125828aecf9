/*
 * Maps a pointer event kind to the name of its enumerator, as a string literal that the caller
 * must not free.
 */
#include "engine/ui/PointerEvents.h"

namespace fw {

const char* ToString(EventTriggerType type) {
    switch (type) {
        case EventTriggerType::PointerEnter:
            return "PointerEnter";
        case EventTriggerType::PointerExit:
            return "PointerExit";
        case EventTriggerType::PointerDown:
            return "PointerDown";
        case EventTriggerType::PointerUp:
            return "PointerUp";
        case EventTriggerType::PointerClick:
            return "PointerClick";
        case EventTriggerType::Drag:
            return "Drag";
    }
    // Reached only by a value that matches no enumerator, such as 6.
    return "?";
}

}  // namespace fw
