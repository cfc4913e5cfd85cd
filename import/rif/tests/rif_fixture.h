// import/rif/tests/rif_fixture.h: what the tests of the import and of FILE READ share: a
// session started on a new model file (as the start-up dialog starts it), results interface
// files written through the interface-file library as KIN, KIF or KIU, and a small file with
// one body (headings and frequencies stored in descending order, matrices, field points and
// second-order records) or two bodies.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "eflib/builtin/builtin.h"
#include "import/rif/rif.h"
#include "interface_file/library/library.h"
#include "interface_file/storage/storage.h"
#include "interface_file/toolkit/toolkit.h"
#include "platform/recio/recio.h"
#include "print_table/orvane.h"
#include "print_table/orvelt.h"
#include "shell/callbacks/callbacks.h"
#include "shell/results/tests/model_fixture.h"
#include "wendix/model/bridge.h"

namespace quillane::riftest {

using shelltest::Messages;

// One record: its type and its words from word 2 on (word 1, the length, is added).
struct Rec {
    std::string type;
    std::vector<float> words;
};
inline Rec R(std::string type, std::vector<float> words) {
    words.insert(words.begin(), static_cast<float>(words.size() + 1));
    return {std::move(type), std::move(words)};
}

inline std::string Joined() {
    std::string all;
    for (const std::string& m : Messages()) all += m + "\n";
    return all;
}
inline bool Said(std::string_view text) { return Joined().find(text) != std::string::npos; }

// Record types a file may hold besides the 27 that the import declares, with their key counts.
inline const std::map<std::string, std::int32_t>& ExtraTypes() {
    static const std::map<std::string, std::int32_t> types = {{"W2MOTDIF", 2}, {"W2MOTSUM", 2}};
    return types;
}

class RifSession : public shelltest::ModelTest {
protected:
    static constexpr std::int32_t kSeqUnit = 15;

    void SetUp() override {
        ModelTest::SetUp();
        Fresh();
        std::int32_t st = 0;
        XSPTXT("Prefix", "", st);
        XSPTXT("Model", "model", st);
        XSPTXT("Status", "New", st);
        XSPTXT("Device", "Unknown", st);
        std::int32_t status = -99;
        PCINIT("Initiate+Acc", status);
        ASSERT_EQ(status, 0) << Joined();
        RsFileReadStart();
        Messages().clear();
    }
    void TearDown() override {
        std::int32_t st = 0;
        CLOS73(0, st);
        PcSessionResetForTests();
        ModelTest::TearDown();
    }
    static void Fresh() {
        DsResetForTests();
        DaResetForTests();
        RsResetForTests();
        EfBuiltinResetForTests();
        PcSessionResetForTests();
        ToolkitResetForTests();
        DhsResetForTests();
        ObLibraryResetForTests();
        OrveltResetForTests();
        OrvaneResetForTests();
        BfResetAll();
        Messages().clear();
    }

    // Writes the records as name.KIN, name.KIF or name.KIU in the test's folder; a sequential
    // file ends with "IEND" unless told otherwise.
    static void Write(std::string_view kind, const std::string& name, const std::vector<Rec>& records,
                      bool end = true) {
        std::int32_t st = 0;
        const std::string k(kind.substr(0, 3));
        if (k == "KIN") {
            std::string status = "NEW";
            OPEN73(1, "", name, ".KIN", status);
            ASSERT_EQ(status.substr(0, 5), "EMPTY") << status;
            std::int32_t none = 0, out = 1;
            OBCDIR(none, "DEFAULT", out, "OMBRIX", 0, st);
            ASSERT_EQ(st, 0);
        } else {
            recio::OpenOptions o;
            o.file = name + "." + k;
            o.status = "REPLACE";
            o.form = k == "KIF" ? "FORMATTED" : "UNFORMATTED";
            ASSERT_EQ(recio::open(kSeqUnit, o), 0);
            std::int32_t none = 0, out = kSeqUnit;
            OBCDIR(none, "DEFAULT", out, o.form, 0, st);
            ASSERT_EQ(st, 0);
            std::vector<float> size = {2, 1000};
            std::int32_t n = 2;
            PRES73("IRECSIZE", 2, size.data(), n, st);
            ASSERT_EQ(st, 0);
        }
        RIFDEF(st);
        ASSERT_EQ(st, 0);
        const std::int32_t ranges[3] = {10, 12, 10};
        for (const auto& [type, keys] : ExtraTypes()) PTAB73(type, ranges, keys, st);
        for (const Rec& r : records) {
            std::vector<float> w = r.words;
            std::int32_t n = static_cast<std::int32_t>(w.size());
            PRES73(r.type, n, w.data(), n, st);
            ASSERT_GE(st, 0) << r.type;
        }
        if (k == "KIN") {
            CLOS73(0, st);
            ASSERT_EQ(st, 0);
            return;
        }
        if (end) {
            std::vector<float> w = {0};
            std::int32_t n = 1;
            PRES73("IEND", 1, w.data(), n, st);
        }
        std::int32_t f = -kSeqUnit, none = 0;
        OBCDIR(none, "DEFAULT", f, k == "KIF" ? "FORMATTED" : "UNFORMATTED", 0, st);
        recio::close(kSeqUnit);
        ObLibraryResetForTests();
    }
};

inline constexpr float kPi = 3.14159265f;

// The first-order reference of heading h (1, 2) and frequency f (1..3).
inline float Ref(int h, int f) { return static_cast<float>((h - 1) * 3 + f); }

// One body (body number `body`, WBODCON record `condition`) on a file whose headings (90 and 0
// degrees) and frequencies (1.0, 0.6, 0.2) are stored in descending order.
inline std::vector<Rec> BodyRecords(int body, int condition, float speed, int modes = 6) {
    const float c = static_cast<float>(condition);
    std::vector<Rec> r;
    r.push_back(R("WBODCON", {c, static_cast<float>(body), 1, 1, 1, speed}));
    std::vector<float> wbody = {c, 100.0f};   // CLENG 100
    for (int k = 4; k <= 32; ++k) wbody.push_back(static_cast<float>(k));
    wbody.push_back(static_cast<float>(modes));
    r.push_back(R("WBODY", wbody));
    for (int h = 1; h <= 2; ++h)
        for (int f = 1; f <= 3; ++f) {
            const float fr = Ref(h, f), fv = 1.0f - 0.4f * static_cast<float>(f - 1);
            std::vector<float> ex = {c, fr, 0};
            std::vector<float> mo = {c, fr, 1};
            for (int j = 1; j <= modes; ++j) {
                ex.push_back(100.0f * static_cast<float>(body) + 10.0f * static_cast<float>(h) + fv + static_cast<float>(j));
                mo.push_back(fv * static_cast<float>(j));
                mo.push_back(-fv);
            }
            r.push_back(R("W1EXFORC", ex));
            r.push_back(R("W1MOTION", mo));
        }
    return r;
}

// The references, the field points, matrices and second-order records of a one-body file.
inline std::vector<Rec> OneBody(int modes = 6) {
    std::vector<Rec> r = {R("WGLOBDEF", {9.81f, 1025.0f, 1, 250.0f}), R("WMRPOINT", {1, 1.0f, 2.0f, 3.0f})};
    for (int h = 1; h <= 2; ++h)
        for (int f = 1; f <= 3; ++f)
            r.push_back(R("WDRESREF", {Ref(h, f), 1, 2, 1, static_cast<float>(h), (2 - h) * kPi / 2, 2,
                                       static_cast<float>(f), 1.0f - 0.4f * static_cast<float>(f - 1)}));
    // Second order: heading pair (1, 2), every frequency pair but (3, 3).
    int ref = 7;
    for (int k = 1; k <= 3; ++k)
        for (int l = 1; l <= 3; ++l) {
            if (k == 3 && l == 3) continue;
            r.push_back(R("WDRESREF", {static_cast<float>(ref), 2, 4, 1, 1, kPi / 2, 2, 0, 0, static_cast<float>(k), 0,
                                       static_cast<float>(l), 0, 0, 0}));
            std::vector<float> q = {1, static_cast<float>(ref), 1};
            for (int c = 1; c <= 6; ++c) {
                q.push_back(static_cast<float>(10 * k + l) + 0.1f * static_cast<float>(c));
                q.push_back(-1.0f);
            }
            r.push_back(R("W2EXFDIF", q));
            r.push_back(R("W2FLUDIF", {static_cast<float>(ref), 1, 0, 0, 0, 0, 0, static_cast<float>(k + l), 5}));
            ++ref;
        }
    for (Rec& b : BodyRecords(1, 1, 5.0f, modes)) r.push_back(std::move(b));
    // Field point 1 on the surface, point 2 below it.
    r.push_back(R("WFKPOINT", {1, 10, 20, 0}));
    r.push_back(R("WFKPOINT", {2, 10, 20, -5}));
    for (int h = 1; h <= 2; ++h)
        for (int f = 1; f <= 3; ++f)
            for (int p = 1; p <= 2; ++p)
                r.push_back(R("WFLUIDKN", {Ref(h, f), static_cast<float>(p), 1, 9.81f * 1025.0f * static_cast<float>(f), 0,
                                           1, 2, 3, 4, 5, 6}));
    // Matrices: mass, added mass at two frequencies, potential damping at two, viscous,
    // restoring, anchoring.
    const int n = modes * modes;
    auto matrix = [&](int k, float ref_word, int code, float scale) {
        std::vector<float> w = {static_cast<float>(k), 1, 1, ref_word, static_cast<float>(code)};
        for (int e = 0; e < n; ++e) w.push_back(scale + static_cast<float>(e));
        r.push_back(R("W1MATRIX", w));
    };
    matrix(1, 0, 11, 1000);
    matrix(2, Ref(1, 1), 12, 200);
    matrix(3, Ref(1, 2), 12, 300);
    matrix(4, Ref(1, 1), 21, 10);
    matrix(5, Ref(1, 3), 21, 20);
    matrix(6, 0, 22, 0.5f);
    matrix(7, 0, 31, 7);
    matrix(8, 0, 32, 8);
    return r;
}

}  // namespace quillane::riftest
