#pragma once
// FW_ASSERT(condition, message): a broken invariant of our own code, such as an index we computed
// or a state our code cannot reach. Active in debug builds (the asan preset) and in every build
// with FLATWALK_ASAN, where a failure writes "assertion failed: <condition> (<message>) at
// <file>:<line>" to the log and standard error and aborts; compiled out elsewhere, without
// evaluating the condition. Never for bad content, tables, saves or command lines: those get an
// error line and a safe default.
//
//     FW_ASSERT(index < list.size(), "the index comes from our own search");

#if !defined(NDEBUG) || defined(FLATWALK_ASSERTS)
#define FW_ASSERTS_ACTIVE 1
#define FW_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0) : ::fw::AssertFailed(#condition, message, __FILE__, __LINE__))
#else
#define FW_ASSERTS_ACTIVE 0
#define FW_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#endif

namespace fw {

/// Reports a failed FW_ASSERT and aborts the process.
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace fw
