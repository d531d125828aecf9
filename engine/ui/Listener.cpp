/*
 * Numbers listeners from 1, because Listener's comparison treats 0 as no identity.
 */
#include "engine/ui/Listener.h"

namespace fw::detail {

uint64_t NextListenerSerial() {
    static uint64_t next = 0;
    return ++next;
}

}  // namespace fw::detail
