// A folder of each test's own, at a path with a space, made before the test
// and removed after it (ctest runs the tests side by side). A test may take
// the write permission from its files or the folder: the removal gives it
// back first.
#ifndef STARSIFT_TESTS_SCRATCH_FOLDER_H
#define STARSIFT_TESTS_SCRATCH_FOLDER_H

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

class ScratchFolder : public ::testing::Test {
  protected:
    void SetUp() override
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        top = std::filesystem::temp_directory_path()
            / ("starsift " + std::string(test->test_suite_name()) + " " + test->name() + " "
               + std::to_string(std::random_device{}()));
        std::filesystem::remove_all(top);
        std::filesystem::create_directories(top);
    }

    void TearDown() override
    {
        namespace fs = std::filesystem;
        std::error_code ignored;
        fs::permissions(top, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (const auto& entry : fs::recursive_directory_iterator(top, ignored)) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow,
                            ignored);
        }
        fs::remove_all(top, ignored);
    }

    std::filesystem::path top;
};

#endif
