// Shared fixtures of the utility-module tests: a stop handler that throws, and a scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/auxlib/auxlib.h"
#include "support/auxlib/tests/stopped.h"

namespace quillane::auxtest {

using testsupport::Stopped;
using testsupport::ThrowingStop;

// Gives each test reset library state, a stop handler that throws instead of ending the process,
// and an empty scratch folder named after the test; TearDown undoes all three.
class AuxTest : public ::testing::Test {
protected:
    void SetUp() override {
        AuxlibResetForTests();
        SetStopHandler(ThrowingStop);
        dir_ = std::filesystem::temp_directory_path() /
               ("auxlib_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Removes what an interrupted run may have left, since the tests open their files as NEW.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        SetStopHandler(nullptr);
        AuxlibResetForTests();
        std::filesystem::remove_all(dir_);
    }
    // Ends in a slash so that a file name can be appended directly.
    std::string Dir() const { return dir_.string() + "/"; }
    std::filesystem::path dir_;
};

}  // namespace quillane::auxtest
