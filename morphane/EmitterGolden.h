// Whole emitted texts of the unit tests live in files under tests/golden/morphane/emitters/,
// where FORMLOOM_UPDATE_GOLDEN=1 rewrites them together with the end-to-end golden files.
#pragma once

#include "../tests/E2ESupport.h"

#include <gtest/gtest.h>

#include <string>

inline std::string emitterGoldenPath(const std::string &name)
{
    return std::string(FORMLOOM_SOURCE_DIR) + "/tests/golden/morphane/emitters/" + name;
}

// Compares text with the golden file `name`; the hint to regenerate names the running suite.
inline void expectEmitterGolden(const std::string &name, const std::string &text)
{
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    e2e::expectGolden(emitterGoldenPath(name), text, std::string(test->test_suite_name()) + "\\.");
}
