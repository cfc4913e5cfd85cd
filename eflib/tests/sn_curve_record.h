// eflib/tests/sn_curve_record.h: an SN curve written straight into the SNC table of the current
// data set, as the programs above the environment library find one.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/ds/ds.h"

namespace quillane::eftest {

// A "USER" curve named `name` with the two segment options and its parameters (m1, S0, log10 a1,
// m2, log10 a2 ...).
inline void PutSnCurve(const char* name, const char* second, const char* third, std::vector<float> par) {
    const auto pad = [](std::string_view text, std::size_t n) {
        std::string s(text);
        s.resize(n, ' ');
        return s;
    };
    std::int32_t t = 0, nam = 0, typ = 0, opt = 0, fpar = 0, kind = 0, st = 0, rec = -1;
    DSFLID(pad("SNC.NAM", 16), t, nam, kind, st);
    DSFLID(pad("SNC.TYP", 16), t, typ, kind, st);
    DSFLID(pad("SNC.OPT", 16), t, opt, kind, st);
    DSFLID(pad("SNC.PAR", 16), t, fpar, kind, st);
    DSNEWF(t, rec, st);
    ASSERT_EQ(st, 0);
    std::string n = pad(name, 16), ty = pad("USER", 72), o[2] = {pad(second, 72), pad(third, 72)};
    std::int32_t k16 = 16, k72 = 72, used = 2;
    DSXC2(JPUT, t, rec, nam, n, k16, typ, ty, k72);
    DSXCA1(JPUT, t, rec, opt, o, 2, used, k72);
    const std::int32_t size = static_cast<std::int32_t>(par.size());
    std::int32_t np = size;
    DSXRA1(JPUT, t, rec, fpar, par.data(), size, np);
}

}  // namespace quillane::eftest
