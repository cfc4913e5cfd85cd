// eflib/tests/eflib_objects_fixture.h: records of environment objects as the graphs and print
// tables read them, put straight into the model file of the library's fixture: functions with
// all three text lines and their points, SN curves with every field, curves of the member
// table SN2 (which the program does not define), and wave statistics with their cells.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "eflib/tests/eflib_fixture.h"

namespace quillane::eftest {

class EflibObjectsTest : public EflibTest {
protected:
    static std::int32_t Id(const char* field, std::int32_t* table = nullptr) {
        std::int32_t idtab = 0, idfld = 0, kind = 0, st = 0;
        DSFLID(Pad(field, 16), idtab, idfld, kind, st);
        EXPECT_EQ(st, 0) << field;
        if (table) *table = idtab;
        return idfld;
    }

    // A function of the current directory with its three text lines and, when x is not empty,
    // its points.
    static void AddCurveFunction(const std::string& name, const std::string& type, std::vector<float> par,
                                 const std::vector<float>& x, const std::vector<float>& y,
                                 std::initializer_list<const char*> text = {" ", " ", " "}) {
        std::string t = Pad(type, 16);
        std::string lines[3] = {Pad(" ", 72), Pad(" ", 72), Pad(" ", 72)};
        int i = 0;
        for (const char* l : text) lines[i++] = Pad(l, 72);
        std::int32_t scale[2] = {1, 1}, n = static_cast<std::int32_t>(par.size()), st = -9;
        EFFUNC("PUT", name, t, lines, scale, n, par.data(), st);
        ASSERT_EQ(st, 0) << name;
        if (!x.empty()) {
            EFPFXY(name, static_cast<std::int32_t>(x.size()), x.data(), y.data(), st);
            ASSERT_EQ(st, 0) << name;
        }
    }

    struct SnCurve {
        const char* name;
        std::vector<float> par;                       // M0 S0 logN0 logA0 M1 S1 logN1 logA1 M2 logA2
        const char* opt1 = "Default tail";
        const char* opt2 = "Aligned with second";
        std::vector<float> thickness = {0, 0, 0};
        float slk = 0.0f;
        const char* text = "An SN curve";
        const char* type = "USER";
    };
    static void AddSnCurve(const SnCurve& c) {
        std::int32_t t = 0, rec = -1, st = 0;
        const std::int32_t nam = Id("SNC.NAM", &t), txt = Id("SNC.TXT"), typ = Id("SNC.TYP"), opt = Id("SNC.OPT"),
                           par = Id("SNC.PAR"), thi = Id("SNC.THI"), slk = Id("SNC.SLK");
        DSNEWF(t, rec, st);
        ASSERT_EQ(st, 0);
        std::string key = Pad(c.name, 16), text = Pad(c.text, 72), type = Pad(c.type, 72);
        std::int32_t k16 = 16, k72 = 72, two = 2, ten = 10, three = 3;
        DSXC1(JPUT, t, rec, nam, key, k16);
        DSXC1(JPUT, t, rec, txt, text, k72);
        DSXC1(JPUT, t, rec, typ, type, k72);
        std::string opts[2] = {Pad(c.opt1, 72), Pad(c.opt2, 72)};
        DSXCA1(JPUT, t, rec, opt, opts, 2, two, k72);
        std::vector<float> p = c.par, h = c.thickness;
        p.resize(10, 0.0f);
        h.resize(3, 0.0f);
        DSXRA1(JPUT, t, rec, par, p.data(), 10, ten);
        DSXRA1(JPUT, t, rec, thi, h.data(), 3, three);
        float s = c.slk;
        DSXR1(JPUT, t, rec, slk, s);
    }

    // The member SN-curve table SN2 in the current directory, with one curve of the name.
    static void AddMemberCurve(const char* name) {
        std::int32_t idtab = 0, idfld = 0, st = 0;
        if (!ef_member_defined_) {
            DSTAB(idtab, Pad("SN2", 16), JINIT, Pad("SN2", 72));
            std::int32_t iktab = 0, nkeys = 1000, lafld = JNONE, lsfld = 16;
            DSFLD(idfld, Pad("SN2.NAM", 16), JCKEY, iktab, nkeys, lafld, lsfld, Pad("SN2.NAM", 72));
            DEDCID(st);
            ASSERT_EQ(st, 0);
            ef_member_defined_ = true;
        }
        std::int32_t t = 0, rec = -1;
        const std::int32_t nam = Id("SN2.NAM", &t);
        DSNEWF(t, rec, st);
        std::string key = Pad(name, 16);
        std::int32_t k = 16;
        DSXC1(JPUT, t, rec, nam, key, k);
    }

    void SetUp() override {
        EflibTest::SetUp();
        ef_member_defined_ = false;
    }

    static inline bool ef_member_defined_ = false;
};

}  // namespace quillane::eftest
