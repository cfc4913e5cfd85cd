// statistics/response/crespr.cpp: CREATE SPEED-REDUCTION-CURVE: the Froude number the ship
// keeps against the significant wave height, stored as a named curve of "Common Data".
#include <algorithm>

#include "shell/results/results.h"
#include "statistics/response/response.h"
#include "statistics/response/rspint.h"
#include "support/messag/messag.h"
#include "wendix/model/bridge.h"

namespace quillane {
namespace {

constexpr std::int32_t kMostPoints = 10;

// The column of the matrix item (at most 10 values); count 0 when it holds none.
bool Column(std::string_view key, std::string_view what, float* values, std::int32_t& count) {
    count = 0;
    std::int32_t size = 0, longest = 0, st = 0;
    XSGSIZ(key, size, longest, st);
    if (st == 1) return true;
    if (st != 0) return false;
    if (!WdVectorFits(key, kMostPoints, "Speed-reduction curve, " + std::string(what))) return false;
    XSGRVC(key, values, kMostPoints, count, st);
    count = std::clamp(count, 0, kMostPoints);
    return st == 0;
}

}  // namespace

void CRESPR(std::string_view name, std::string_view text, std::int32_t& status) {
    status = 0;
    std::string texts[3] = {rsp::Padded(text, 72), rsp::Padded("Significant wave height", 72),
                            rsp::Padded("Froude number", 72)};
    float hs[kMostPoints] = {}, froudes[kMostPoints] = {};
    std::int32_t nhs = 0, count = 0;
    if (!Column("UHs", "wave heights", hs, nhs) || !Column("UFro", "Froude numbers", froudes, count)) return void(status = 1);
    if (count < 1) {
        MSGPUT("No values for a user specifed Speed-reduction");
        MSGPUT("curve given. The curve is not stored");
        MSGUSE(2);
        return void(status = 1);
    }
    // Each Froude number needs its wave height: a shorter column is not read past its end.
    if (nhs < count) {
        MSGPUT("$$ significant wave heights given for $$ Froude numbers.");
        MSGFIN(nhs);
        MSGFIN(count);
        MSGPUT("The curve is not stored");
        MSGUSE(2);
        return void(status = 1);
    }
    std::int32_t st = 0;
    RSSPDG("PUT", rsp::Padded(name, 8), texts, count, std::span<float>(hs, kMostPoints),
           std::span<float>(froudes, kMostPoints), st);
    if (st != 0) status = 1;
}

}  // namespace quillane
