#pragma once
// Skips the calling test (or fixture) where no GL context can exist: the web build's tests run
// as WebAssembly under Node, which has neither a canvas nor WebGL. The page's own drawing is
// checked in headless Chromium instead (tests/web/browser-test.mjs).
#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#define FW_SKIP_WITHOUT_GL() GTEST_SKIP() << "no GL context under Node (the browser test draws)"
#else
#define FW_SKIP_WITHOUT_GL() (void)0
#endif
