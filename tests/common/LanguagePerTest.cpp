/*
 * Gives every test of a window program's suite its own message table. A GoogleTest listener resets
 * the process-wide table over language.ini in a new temporary folder before each test starts. A
 * global environment then adds one failure for each conflict that DefaultConflicts reports.
 */
#include "tests/common/LanguagePerTest.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/Language.h"
#include "tests/platform/TempDir.h"

namespace vqz::test {
namespace {

class FreshTable : public ::testing::EmptyTestEventListener {
public:
    explicit FreshTable(std::string section) : section_(std::move(section)) {}
    void OnTestStart(const ::testing::TestInfo&) override {
        // Replacing folder_ drops the previous test's folder, and the table is reset before the
        // test body runs.
        folder_ = std::make_unique<TempDir>();
        ResetLanguageTable(section_, folder_->file("language.ini"));
    }

private:
    std::string section_;
    std::unique_ptr<TempDir> folder_;
};

class NoKeyWithTwoDefaults : public ::testing::Environment {
public:
    void TearDown() override {
        // TearDown runs once after all tests, so a conflict left by any test fails the run as a
        // whole.
        for (const std::string& conflict : DefaultConflicts()) ADD_FAILURE() << "two defaults for " << conflict;
    }
};

}  // namespace

// GoogleTest takes ownership of both objects passed here.
void UseFreshLanguagePerTest(const std::string& section) {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshTable(section));
    ::testing::AddGlobalTestEnvironment(new NoKeyWithTwoDefaults);
}

}  // namespace vqz::test
