// Every test process holds the GL driver until it exits: LeakSanitizer then reports our own
// allocations, not the memory of a Mesa that was unloaded when a test's last window closed.
#include <gtest/gtest.h>

#include "engine/platform/Window.h"

#ifndef __EMSCRIPTEN__  // no GL driver under Node
namespace {

struct KeepGlLoaded : ::testing::Environment {
    void SetUp() override { fw::Window::KeepDriverLoaded(true); }
};

[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new KeepGlLoaded);

}  // namespace
#endif
