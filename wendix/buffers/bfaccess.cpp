// wendix/buffers/bfaccess.cpp: the data buffers for the computational code: fixed-length keys
// and texts converted to and from the buffer's own texts, 1-based indices, caller's arrays.
#include "wendix/buffers/bfaccess.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "support/messag/messag.h"
#include "wendix/buffers/buffers.h"
#include "wendix/menu/textlist.h"

namespace quillane {
namespace {

// Puts a fixed-length, 1-based calling form on top of the Bf routines of buffers.h. A call turns
// the key into the buffers' own text, passes the request on, and copies any result back into
// storage the caller owns. The gets that deliver values clear the status record first, because
// they test it afterwards to decide whether there is anything to copy. Texts too long for their
// area are reported here, since the buffers themselves know no fixed lengths.
constexpr std::string_view kModule = "DATABUF";

// Lines for the message buffer are put before this call; it sets the status alone.
void fail(std::string_view routine, std::int32_t status) { STASET(kModule, routine, status, 2); }

// The family's scalar and vector gets and puts differ only in the value type; one template
// each serves them.
template <typename T>
void get_scalar(std::string_view key, T& value, void (*get)(std::string_view, T&)) {
    // The value goes through a local copy, so the caller gets zero after a missing key or a wrong
    // type, not what the variable held before.
    std::string k = WdStrFromFixed(key);
    T v{};
    // STAERR below must reflect this get alone; an error left by an earlier call would turn a good
    // value into zero.
    STACLR();
    get(k, v);
    value = STAERR() ? T{} : v;
}

template <typename T>
void get_vector(std::string_view key, std::int32_t nmax, std::int32_t i, std::int32_t& n,
                std::span<T> values,
                void (*get)(std::string_view, std::int32_t, std::int32_t, std::int32_t&,
                            std::vector<T>&)) {
    std::string k = WdStrFromFixed(key);
    std::vector<T> got;
    std::int32_t count = 0;
    // The caller's array bounds every get: "all values" (NMAX of 0 or less) and an NMAX larger
    // than the array both mean as many as the array holds.
    const std::int32_t capacity =
        static_cast<std::int32_t>(std::min<std::size_t>(values.size(), 0x7fffffff));
    // With room for 10 values, an nmax of 0 or 25 becomes 10, while 4 stays 4.
    if (nmax <= 0 || nmax > capacity) nmax = capacity;
    STACLR();
    // Set before the first return, so the early exits all report zero values.
    n = 0;
    if (nmax <= 0) return;   // no room: nothing is fetched
    get(k, nmax, i - 1, count, got);
    if (STAERR()) return;
    // The copy loop trusts n as its bound for both the fetched vector and the caller's array.
    n = std::min(count, capacity);
    for (std::int32_t j = 0; j < n; ++j) values[static_cast<std::size_t>(j)] = got[static_cast<std::size_t>(j)];
}

// For key TITLE, text North Sea and length 5 the line reads: TITLE: "North Sea" truncated to 5
// characters.
std::string format_cut(std::string_view key, std::string_view text, std::size_t length) {
    char buffer[64];
    std::string k(key), t(text);
    std::string line = k + ": \"" + t + "\" truncated to ";
    std::snprintf(buffer, sizeof buffer, "%zu characters", length);
    return line + buffer;
}

}  // namespace

void BFGINT(std::string_view key, std::int32_t& ival) { get_scalar<std::int32_t>(key, ival, BfGetInt); }
void BFGREA(std::string_view key, float& rval) { get_scalar<float>(key, rval, BfGetRea); }
void BFGDBL(std::string_view key, double& dval) { get_scalar<double>(key, dval, BfGetDbl); }

void BFPINT(std::string_view key, std::int32_t ival) { BfPutInt(WdStrFromFixed(key), ival); }
// BfPutRea takes a double and stores a float, so the widened value comes back unchanged.
void BFPREA(std::string_view key, float rval) { BfPutRea(WdStrFromFixed(key), rval); }
void BFPDBL(std::string_view key, double dval) { BfPutDbl(WdStrFromFixed(key), dval); }

void BFGIVC(std::string_view key, std::int32_t nmax, std::int32_t i, std::int32_t& n,
            std::span<std::int32_t> ivals) {
    get_vector<std::int32_t>(key, nmax, i, n, ivals, BfGetIvc);
}
void BFGRVC(std::string_view key, std::int32_t nmax, std::int32_t i, std::int32_t& n,
            std::span<float> rvals) {
    get_vector<float>(key, nmax, i, n, rvals, BfGetRvc);
}

// A count of 0 or less empties an existing vector and creates no entry for a new key; BFPTVC
// differs here.
void BFPIVC(std::string_view key, std::int32_t n, const std::int32_t* ivals) {
    BfPutIvc(WdStrFromFixed(key), n, ivals);
}
void BFPRVC(std::string_view key, std::int32_t n, const float* rvals) {
    BfPutRvc(WdStrFromFixed(key), n, rvals);
}

void BFGTXT(std::string_view key, std::string& text) {
    std::string k = WdStrFromFixed(key);
    WdText got;
    STACLR();
    BfGetTxt(k, got);
    // After a failed get the text is null, and the status of that get stays in place unless a cut
    // is reported.
    if (STAERR()) got.reset();
    if (WdStrToFixed(got, text) == 1) {
        MSGPUT(format_cut(k, *got, text.size()));
        fail("BFGTXT", -4);
    }
}

void BFGTV1(std::string_view key, std::int32_t i, std::string& text) {
    std::string k = WdStrFromFixed(key);
    WdText got;
    STACLR();
    // Index 1 becomes 0. An index outside the entry gives status -3, and its message names the
    // 0-based value, so 5 appears as 4.
    BfGetTv1(k, i - 1, got);
    if (STAERR()) got.reset();
    if (WdStrToFixed(got, text) == 1) {
        MSGPUT(format_cut(k, *got, text.size()));
        fail("BFGTV1", -4);
    }
}

void BFPTXT(std::string_view key, std::string_view text) {
    BfPutTxt(WdStrFromFixed(key), WdStrFromFixed(text));
}

void BFGTVC(std::string_view key, std::int32_t nmax, std::int32_t i, std::int32_t& n,
            std::string& texts, std::int32_t elem_length) {
    // Unlike the numeric vector gets, nmax is passed on unchanged, because texts can grow to hold
    // what was fetched.
    std::string k = WdStrFromFixed(key);
    std::vector<WdText> got;
    std::int32_t count = 0;
    STACLR();
    BfGetTvc(k, nmax, i - 1, count, got);
    if (STAERR()) {
        n = 0;
        return;
    }
    n = count;
    // Returns how many entries were cut; one message covers them all, with status -5 instead of
    // the -4 of a single text.
    int cut = WdStrVecToFixed(got, elem_length, texts);
    if (cut > 0) {
        char line[64];
        std::snprintf(line, sizeof line, ": %d entries truncated to %d characters", cut,
                      elem_length);
        MSGPUT(k + line);
        fail("BFGTVC", -5);
    }
}

void BFPTVC(std::string_view key, std::int32_t n, std::string_view texts,
            std::int32_t elem_length) {
    if (n <= 0) return;   // an existing entry keeps its texts
    std::string k = WdStrFromFixed(key);
    // No result means the area could not be split into n elements; nothing is stored then and the
    // old entry remains.
    auto parts = WdStrVecFromFixed(n, texts, elem_length);
    if (!parts) {
        MSGPUT("WdStrVecFromFixed failed conversion of");
        MSGAIN(1, n);
        MSGATX(1, "texts");
        fail("BFPTVC", -99);
        return;
    }
    // BfPutTvc expects nullable texts, so the plain ones are wrapped first.
    std::vector<WdText> values(parts->begin(), parts->end());
    BfPutTvc(k, n, values.data());
}

// Zero stands both for a missing key and for an emptied vector; neither sets an error.
void BFGNVL(std::string_view key, std::int32_t& n) { n = BfGetNval(WdStrFromFixed(key)); }
// For an array of texts this is the length of its longest element.
void BFGTLN(std::string_view key, std::int32_t& l) { l = BfGetTextLength(WdStrFromFixed(key)); }

}  // namespace quillane
