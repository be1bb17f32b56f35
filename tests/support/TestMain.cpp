// The main of every test program. Tests that need a window install a back end themselves
// (see HeadlessFixture); pure tests run with none.
//
// ctest runs a whole test suite in one process, and a test program runs every suite in one: a
// test that leaves a global memory block allocated makes a later test's allocation fail far
// from its cause. Such tests are named and fail the program (a fixture keeps the blocks as it
// found them with tests/support/BlocksAsFound.h); QV_CHECK_LEFT_BLOCKS=0 turns the check off.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/GlobalBlocks.h"

namespace {

class LeftBlocksCheck : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override { before_ = allocated(); }
    void OnTestEnd(const testing::TestInfo& info) override {
        const std::vector<bool> after = allocated();
        std::string left;
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (!after[i] || before_[i]) continue;
            const char* tag = qv::globalBlocks[i].tag;
            left += std::string(left.empty() ? "" : ", ") + (tag[0] != '\0' ? tag : "#" + std::to_string(i));
        }
        if (left.empty()) return;
        offenders_.push_back(std::string(info.test_suite_name()) + "." + info.name() + " left " + left);
        std::fprintf(stderr, "%s: global blocks left allocated: %s\n", offenders_.back().c_str(), left.c_str());
    }
    const std::vector<std::string>& offenders() const { return offenders_; }

private:
    static std::vector<bool> allocated() {
        std::vector<bool> result;
        for (const qv::GlobalBlockInfo& info : qv::globalBlocks) result.push_back(info.block->isAllocated());
        return result;
    }
    std::vector<bool> before_;
    std::vector<std::string> offenders_;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const char* asked = std::getenv("QV_CHECK_LEFT_BLOCKS");
    if (asked != nullptr && std::string(asked) == "0") return RUN_ALL_TESTS();
    auto* check = new LeftBlocksCheck;  // the listener list owns it
    testing::UnitTest::GetInstance()->listeners().Append(check);
    const int result = RUN_ALL_TESTS();
    if (check->offenders().empty()) return result;
    std::fprintf(stderr, "\n%zu test(s) left global memory blocks allocated:\n", check->offenders().size());
    for (const std::string& offender : check->offenders()) std::fprintf(stderr, "  %s\n", offender.c_str());
    return 1;
}
