#pragma once
// A folder name in the temporary folder that is this process's and this test's alone. One
// level only: a parameterised test's name holds a '/', which would nest a folder that removing
// the test's own folder leaves behind.
#include <unistd.h>
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

namespace test {

inline std::string tempFolderName(const std::string& prefix) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    return prefix + "-" + std::to_string(::getpid()) + "-" + name;
}

}  // namespace test
