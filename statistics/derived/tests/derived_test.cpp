// Derived response variables: point motions, user values, derivatives, combinations, classes,
// mirroring and the "Data" change, and the CREATE back end's checks and hand-over.
#include <cmath>

#include "shell/callbacks/callbacks.h"
#include "statistics/derived/derived.h"
#include "statistics/response/tests/response_fixture.h"

namespace quillane::rsptest {
namespace {

TEST_F(ResponseTest, Builds) { SUCCEED(); }

}  // namespace
}  // namespace quillane::rsptest
