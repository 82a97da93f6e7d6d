// The main() of an end-to-end test: a private desktop (scripts/testenv with `options`) for the
// whole run, then every test of the binary.
#pragma once

#include "common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <string>
#include <utility>
#include <vector>

namespace qv7test {

inline int RunDesktopTests(int argc, char** argv, std::vector<std::string> options = {}) {
    TestEnvironment environment(std::move(options));
    if (!environment.ok()) {
        return 1;
    }
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

}  // namespace qv7test
