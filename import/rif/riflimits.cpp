// import/rif/riflimits.cpp: the check, before anything is read into the model file, that the
// result cases of the current results interface file fit what a body can take: its wave
// directions, the frequencies of each direction, and the frequency grid of its second-order
// records.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "import/rif/rif.h"
#include "import/rif/rifint.h"
#include "interface_file/library/library.h"
#include "support/messag/messag.h"

namespace quillane {
namespace {

constexpr std::int32_t kHeading = 1;
constexpr std::int32_t kFrequency = 2;

// What the "WDRESREF" records hold, counted as the transfer reads them.
struct Census {
    std::set<std::int32_t> headings;                 // first heading entry of each record
    std::map<std::int32_t, std::int32_t> per_heading;   // frequencies paired with each heading
    std::set<std::int32_t> second_order;             // frequency numbers of the second-order records
};

bool Count(Census& c) {
    std::int32_t extent = 0;
    rif::RecordCount("WDRESREF", &extent);
    rif::Record r;
    constexpr std::int32_t kWords = 1000;
    r.words.resize(kWords);
    for (std::int32_t k = 1; k <= extent; ++k) {
        std::int32_t st = 0, n = 0;
        GRES73("WDRESREF", n, &k, 1, r.words.data(), kWords, st);
        if (st == 7306) continue;
        if (st == 7305) break;
        if (st != 0 && st != 7304) return false;
        r.count = std::clamp(std::min(n, rif::Nint(r.words[0])), 0, kWords);
        const std::int32_t entries = std::clamp(r.Int(4), 0, std::max(r.count - 4, 0) / 3);
        for (std::int32_t e = 0; e < entries; ++e)
            if (r.Int(5 + 3 * e) == kHeading) {
                c.headings.insert(r.Int(6 + 3 * e));
                break;
            }
        if (r.Int(3) == 2) {
            c.second_order.insert(r.Int(11));
            c.second_order.insert(r.Int(13));
            continue;
        }
        if (r.count < 10 || r.Int(3) != 1 || r.Int(4) != 2) continue;
        if (r.Int(5) == kHeading && r.Int(8) == kFrequency) ++c.per_heading[r.Int(6)];
        else if (r.Int(8) == kHeading && r.Int(5) == kFrequency) ++c.per_heading[r.Int(9)];
    }
    return true;
}

bool HasSecondOrderResults() {
    for (const char* type : {"W2EXFDIF", "W2EXFSUM", "W2MOTDIF", "W2MOTSUM", "W2FLUDIF", "W2FLUSUM"})
        if (rif::RecordCount(type) > 0) return true;
    return false;
}

}  // namespace

void RIFLIM(std::string_view path, std::int32_t& status) {
    status = 0;
    Census c;
    if (!Count(c)) return;   // the transfer reports a file it cannot read
    std::int32_t most = 0;
    for (const auto& [heading, n] : c.per_heading) most = std::max(most, n);
    std::string what, limit;
    if (static_cast<std::int32_t>(c.headings.size()) > kRifMaxHeadings) {
        what = "holds " + std::to_string(c.headings.size()) + " wave directions,";
        limit = "more than the " + std::to_string(kRifMaxHeadings) + " a body can take.";
    } else if (most > kRifMaxFrequencies) {
        what = "holds " + std::to_string(most) + " wave frequencies for one wave direction,";
        limit = "more than the " + std::to_string(kRifMaxFrequencies) + " a transfer function can take.";
    } else if (static_cast<std::int32_t>(c.second_order.size()) > rif::kMaxSecondOrderFrequencies &&
               HasSecondOrderResults()) {
        const std::string n = std::to_string(c.second_order.size()),
                          m = std::to_string(rif::kMaxSecondOrderFrequencies);
        what = "holds second-order results over " + n + " x " + n + " frequency pairs,";
        limit = "more than the " + m + " x " + m + " a second-order transfer function can take.";
    } else {
        return;
    }
    MSGPUT("The results interface file");
    MSGPUT(rif::Trim(path));
    MSGPUT(what);
    MSGPUT(limit);
    MSGPUT("Nothing is read from it; the FILE READ command is terminated.");
    MSGUSE(2);
    status = -1;
}

}  // namespace quillane
