// statistics/longterm/ltshort.cpp: the short-term response of the sea states of a long-term
// run, shared by the long-term response, fatigue and workability drivers.
#include <set>

#include "statistics/longterm/ltint.h"
#include "statistics/response/response.h"

namespace quillane::lt {

std::string SpreadingName(const std::string& spreading) {
    return Trim(spreading).empty() ? Padded("NONE", 8) : spreading;
}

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

const std::string* ShortTerm::CellSpectrum(const LtDirection& D, std::int32_t c) {
    const std::int32_t pair = D.kind == 3 ? 0 : D.cell_pair[static_cast<std::size_t>(c - 1)];
    const std::size_t pairs = D.pair_name.size();
    bool own = false;
    if (pair >= 1 && static_cast<std::size_t>(pair) <= pairs && Trim(D.pair_name[static_cast<std::size_t>(pair - 1)]) != "HSDP")
        return &LTENV().Canonical(D.pair_name[static_cast<std::size_t>(pair - 1)]);
    if (D.kind != 3 && (pair < 1 || static_cast<std::size_t>(pair) > pairs)) return nullptr;
    return &SeaSpectrum(D, c, own);
}

bool ShortTerm::Cell(const LtDirection& D, std::int32_t c, float& tz, float& sig, bool& own,
                     std::int32_t& status, const std::string** spectrum) {
    if (moments_ != nullptr && expected_ != &D) {
        expected_ = &D;
        std::set<std::string> names;
        // The sea states of one pair spectrum name it once.
        std::vector<char> named(D.pair_name.size(), 0);
        for (std::int32_t s = 1; s <= D.cells; ++s) {
            const std::int32_t pair = D.kind == 3 ? 0 : D.cell_pair[static_cast<std::size_t>(s - 1)];
            char* once = pair >= 1 && static_cast<std::size_t>(pair) <= named.size() ? &named[static_cast<std::size_t>(pair - 1)] : nullptr;
            if (once != nullptr && *once == 1) continue;
            if (once != nullptr && *once == 0) *once = Trim(D.pair_name[static_cast<std::size_t>(pair - 1)]) == "HSDP" ? 2 : 1;
            if (const std::string* name = CellSpectrum(D, s)) names.insert(*name);
        }
        moments_->Expect(std::vector<std::string>(names.begin(), names.end()));
    }
    const std::size_t k = static_cast<std::size_t>(c - 1);
    const std::string& spreading = D.cell_spr[k];
    const std::int32_t pair = D.kind == 3 ? 0 : D.cell_pair[k];
    if (pair < 1 || static_cast<std::size_t>(pair) > D.pair_name.size() ||
        Trim(D.pair_name[static_cast<std::size_t>(pair - 1)]) == "HSDP") {
        const std::string& name = SeaSpectrum(D, c, own);
        if (spectrum != nullptr) *spectrum = &name;
        return Sea(name, spreading, tz, sig, status);
    }
    own = false;
    if (direction_ != &D) {
        direction_ = &D;
        pairs_.assign(D.pair_name.size(), PairSea{});
    }
    PairSea& p = pairs_[static_cast<std::size_t>(pair - 1)];
    if (p.spreading == nullptr || *p.spreading != spreading) {
        const std::string& name = LTENV().Canonical(D.pair_name[static_cast<std::size_t>(pair - 1)]);
        if (!Sea(name, spreading, tz, sig, status)) return false;
        p = {&spreading, &name, tz, sig};
    }
    tz = p.tz;
    sig = p.sig;
    if (spectrum != nullptr) *spectrum = p.spectrum;
    return true;
}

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
