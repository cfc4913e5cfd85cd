// statistics/longterm/ltshort.cpp: the short-term response of the sea states of a long-term
// run, shared by the long-term response, fatigue and workability drivers.
#include <set>

#include "statistics/longterm/ltint.h"
#include "statistics/response/response.h"

namespace quillane::lt {

// A blank spreading becomes NONE padded to eight characters; other names pass through with their
// padding. Sea gives SEARSP this form but keys its memo on the text as given.
std::string SpreadingName(const std::string& spreading) {
    return Trim(spreading).empty() ? Padded("NONE", 8) : spreading;
}

// Returns a pointer into weights_, built on the first request for a spreading. For NONE or a blank
// name SPRWGT is not called, so rank and mirror stay zero. A failure sets status to -1 and stores
// nothing, so the next call tries again.
const Weights* ShortTerm::Spread(const std::string& spreading, std::int32_t& status) {
    auto it = weights_.find(spreading);
    if (it != weights_.end()) return &it->second;
    Weights w;
    const std::int32_t n = static_cast<std::int32_t>(dirs_.size());
    w.rank.assign(static_cast<std::size_t>(2 * n), 0);
    w.mirror.assign(static_cast<std::size_t>(n), 0);
    if (Trim(spreading) != "NONE" && !Trim(spreading).empty()) {
        std::int32_t st = 0;
        SPRWGT(theta_, n, dirs_.data(), spreading, w.type, w.rank, w.mirror, w.w, st);
        if (st != 0) {
            status = -1;
            return nullptr;
        }
    }
    return &(weights_[spreading] = std::move(w));
}

// A remembered result holds only for the name_, theta_, froude_ and dirs_ it was computed with, as
// the key has just the spectrum and spreading. Failures are not remembered: status is -1 when the
// weights fail and 1 when SEARSP does.
bool ShortTerm::Sea(const std::string& spectrum, const std::string& spreading, float& tz, float& sig,
                    std::int32_t& status) {
    const std::string key = spectrum + spreading;
    auto it = memo_.find(key);
    if (it != memo_.end()) {
        tz = it->second.first;
        sig = it->second.second;
        return true;
    }
    const Weights* w = Spread(spreading, status);
    if (w == nullptr) return false;
    float par3 = 0;
    std::int32_t st = 0;
    SEARSP(name_, theta_, froude_, static_cast<std::int32_t>(dirs_.size()), dirs_.data(), spectrum,
           SpreadingName(spreading), w->type, w->w.data(), w->rank.data(), w->mirror.data(), 0, par3, tz, sig, st, moments_);
    if (st != 0) {
        status = 1;
        return false;
    }
    memo_[key] = {tz, sig};
    return true;
}

void ShortTerm::Prepare(const LtDirection& D) {
    direction_ = &D;
    // A PairSea points at strings of the direction it was filled from, so the old ones must go
    // before cells of D are looked up.
    pairs_.assign(D.pair_name.size(), PairSea{});
    own_pair_.assign(D.pair_name.size(), 0);
    for (std::size_t p = 0; p < D.pair_name.size(); ++p) own_pair_[p] = Trim(D.pair_name[p]) == "HSDP" ? 1 : 0;
    // The spectra Cell takes: each pair spectrum by its first name, and the sea states' own ones.
    canonical_.assign(D.pair_name.size(), nullptr);
    std::set<std::string> names;
    for (std::int32_t c = 1; c <= D.cells; ++c) {
        // Pair numbers count from 1: with two pairs, 1 and 2 are listed, while 0 and 3 are not.
        // Kind 3 has no pairs and is given 0.
        const std::int32_t pair = D.kind == 3 ? 0 : D.cell_pair[static_cast<std::size_t>(c - 1)];
        const bool listed = pair >= 1 && static_cast<std::size_t>(pair) <= D.pair_name.size();
        if (listed && own_pair_[static_cast<std::size_t>(pair - 1)] == 0) {
            const std::string*& name = canonical_[static_cast<std::size_t>(pair - 1)];
            if (name != nullptr) continue;
            name = &LTENV().Canonical(D.pair_name[static_cast<std::size_t>(pair - 1)]);
            if (moments_ != nullptr) names.insert(*name);
        } else if (moments_ != nullptr && (listed || D.kind == 3)) {
            bool own = false;
            names.insert(SeaSpectrum(D, c, own));
        }
    }
    if (moments_ != nullptr) moments_->Expect(std::vector<std::string>(names.begin(), names.end()));
}

// D is recognised by its address, so it must stay alive and unchanged between calls. An ordinary
// pair is answered from pairs_; a cell with its own spectrum goes through SeaSpectrum and Sea.
bool ShortTerm::Cell(const LtDirection& D, std::int32_t c, float& tz, float& sig, bool& own,
                     std::int32_t& status, const std::string** spectrum) {
    if (direction_ != &D) Prepare(D);
    const std::size_t k = static_cast<std::size_t>(c - 1);
    const std::string& spreading = D.cell_spr[k];
    const std::int32_t pair = D.kind == 3 ? 0 : D.cell_pair[k];
    if (pair < 1 || static_cast<std::size_t>(pair) > D.pair_name.size() || own_pair_[static_cast<std::size_t>(pair - 1)] != 0) {
        const std::string& name = SeaSpectrum(D, c, own);
        if (spectrum != nullptr) *spectrum = &name;
        return Sea(name, spreading, tz, sig, status);
    }
    own = false;
    PairSea& p = pairs_[static_cast<std::size_t>(pair - 1)];
    // One spreading is kept per pair. If cells of a pair alternate between two, this entry is
    // replaced each time, but Sea then answers from memo_.
    if (p.spreading == nullptr || *p.spreading != spreading) {
        const std::string& name = *canonical_[static_cast<std::size_t>(pair - 1)];
        if (!Sea(name, spreading, tz, sig, status)) return false;
        p = {&spreading, &name, tz, sig};
    }
    tz = p.tz;
    sig = p.sig;
    if (spectrum != nullptr) *spectrum = p.spectrum;
    return true;
}

// The reference points into D for kind 3 and otherwise to what Canonical returned. own is set when
// the spectrum comes from the cell: kind 3, or a pair named HSDP.
const std::string& SeaSpectrum(const LtDirection& D, std::int32_t c, bool& own) {
    if (D.kind == 3) {
        own = true;
        return D.cell_spc[c - 1];
    }
    const std::string& pair = D.pair_name[D.cell_pair[c - 1] - 1];
    own = Trim(pair) == "HSDP";
    return LTENV().Canonical(own ? D.cell_spc[c - 1] : pair);
}

}  // namespace quillane::lt
