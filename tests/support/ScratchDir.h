#pragma once
// A folder of the build tree owned by the running test alone: CTest runs tests in parallel
// processes, so a fixed folder name would be shared (and wiped) by another test mid-run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testsupport {

inline std::filesystem::path ScratchDir(const std::string& purpose) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string test = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "none";
    return std::filesystem::path(TW_BINARY_DIR) / "scratch" / purpose / test;
}

}  // namespace testsupport
