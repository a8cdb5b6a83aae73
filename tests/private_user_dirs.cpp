// Every test runs with user folders of its own: a test that saves without a TempUserDirs of its
// own writes into a scratch folder, never into the player's data folder, and never reads what
// another test (or another run on the same machine) left there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "tests/fakes/temp_user_dirs.hpp"

namespace {

class PrivateUserDirs : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { dirs_ = std::make_unique<fakes::TempUserDirs>(); }
    void OnTestEnd(const ::testing::TestInfo&) override { dirs_.reset(); }

    std::unique_ptr<fakes::TempUserDirs> dirs_;
};

[[maybe_unused]] const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new PrivateUserDirs);
    return true;
}();

}  // namespace
