// Runs a check in a child process that has dropped root, so that permissions refuse
// as they would for an operator. Tests run as root in CI.
#pragma once

#include <functional>

namespace testsupport {

enum class ChildResult { Passed, Failed, Skipped };

// The body returns true for success. Skipped when no unprivileged user can be had.
ChildResult RunUnprivileged(const std::function<bool()>& body);

}  // namespace testsupport

// Inside a TEST: runs the body unprivileged and reports its outcome.
#define RUN_UNPRIVILEGED(body)                                                         \
    do {                                                                               \
        auto result_ = ::testsupport::RunUnprivileged(body);                           \
        if (result_ == ::testsupport::ChildResult::Skipped) GTEST_SKIP() << "no unprivileged user"; \
        EXPECT_EQ(result_, ::testsupport::ChildResult::Passed);                        \
    } while (0)
