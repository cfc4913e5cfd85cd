// cmake/testing/testmain.cpp: the main of every test program (quillane_test links it in place of
// GoogleTest's own).
//
// A test whose independent reader (Ghostscript, python3, hp2xx, gfortran, xmllint, LibreOffice,
// rsvg-convert, poppler, qpdf, Xvfb ...) is not installed reports a skip, so that a machine without
// it can still build and test. Where the set-up installed every reader, as in CI, a missing one is
// a fault: with QUILLANE_REQUIRE_JUDGES set in the environment, a skipped test fails, unless its
// reason is one of kNotAJudge below (a part run only in a child process, a file system the machine
// cannot give, data that lives outside the repository).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Skip reasons that name no missing program: they stay skips.
constexpr const char* kNotAJudge[] = {
    "run by ",                  // a part the fresh-process test runs in its child
    "runs as part of ",         // the same
    "no /dev/full",
    "no small file system can be mounted",
    "no read-only folder can be made",
    "no shared data at",        // ../shared beside the repository
    "no X server",              // the plain run; the run under xvfb-run requires the server
};

bool NamesAJudge(const std::string& reason) {
    for (const char* allowed : kNotAJudge) {
        if (reason.find(allowed) != std::string::npos) return false;
    }
    return true;
}

// Turns a skip for a missing reader into a failure of the same test. OnTestEnd runs before the
// result printer's (the end events go to the listeners in reverse order), while the test is still
// the current one, so the failure is the test's own and is printed as such.
class JudgesRequired : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { reason_.clear(); }
    void OnTestPartResult(const ::testing::TestPartResult& part) override {
        if (part.skipped() && reason_.empty()) reason_ = part.message() ? part.message() : "";
    }
    void OnTestEnd(const ::testing::TestInfo& test) override {
        if (test.result()->Skipped() && NamesAJudge(reason_)) {
            ADD_FAILURE() << "skipped, but QUILLANE_REQUIRE_JUDGES is set: " << reason_;
        }
    }
    std::string reason_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const char* required = std::getenv("QUILLANE_REQUIRE_JUDGES");
    if (required != nullptr && *required != '\0') {
        ::testing::UnitTest::GetInstance()->listeners().Append(new JudgesRequired);
    }
    return RUN_ALL_TESTS();
}
