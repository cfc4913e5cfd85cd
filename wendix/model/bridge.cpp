// wendix/model/bridge.cpp: the XS and AI routines through which the computational code reaches
// the items' values in the buffer Wendix, tests its action codes and conditions and asks for
// state and flag changes; the framework's version record.
#include "wendix/model/bridge.h"

#include <algorithm>
#include <cctype>

#include "support/messag/messag.h"
#include "wendix/services/sysserv.h"
#include "wendix/buffers/bfaccess.h"
#include "wendix/buffers/buffers.h"
#include "wendix/menu/textlist.h"
#include "wendix/model/conditions.h"
#include "wendix/model/values.h"

namespace quillane {
namespace {

// One instance serves the whole program, so a hook set through WdSetShowMainWindowHook stays in
// force for every later WdShowMainWindow until it is replaced.
struct BridgeState {
    WdShowMainWindowHook show_main = nullptr;
};
BridgeState state;

// Selects Wendix and starts from a clean status record.
void begin() {
    AISELB();
    // Clearing here lets the AISTAT call at the end of a routine report on that routine alone;
    // without it an error left by an earlier call would look like a failure of the present one.
    STACLR();
}

// Trailing blanks go, but an all-blank key becomes a single blank, not an empty text.
// WdStrTrimFixed, used below for test names and request keys, cuts all trailing white space and
// differs in that case.
std::string key_of(std::string_view fixed) { return WdStrFromFixed(fixed); }

std::string upper(std::string_view text) { return WdTextUpper(text); }

// Common frame of the single puts and the number vectors: the caller's lambda does the store
// between the clearing and the reading of the status. The status is taken before AIDEFD, so it
// describes the store itself, and the undefined mark that AIUNDF sets is removed only when the
// store succeeded.
template <typename Put>
void put_scalar(std::string_view key, std::int32_t& status, Put put) {
    begin();
    put();
    status = AISTAT();
    if (status == 0) AIDEFD(key);
}

// The vector gets with the truncation report: "INT", "REA" or "TXT" and the routine's name.
template <typename Get>
std::int32_t get_vector(std::string_view key, std::int32_t max_count, std::int32_t& count,
                        std::int32_t& status, const char* type, const char* routine, Get get) {
    begin();
    count = 0;
    std::int32_t stored = 0;
    // The stored count is asked for before the fetch because the fetch only tells how many values
    // arrived. With 10 values stored and room for 4, count becomes 4, and 4 < 10 triggers the
    // truncation report below.
    BFGNVL(key, stored);
    // The caller's array holds max_count values: a capacity of 0 or less fetches none (the
    // buffer's own "all values" reading of it would write past the array).
    if (max_count > 0) get();
    // An error already on record keeps its own status and suppresses the report. A capacity of 0
    // with values stored counts as truncation too, since count is still 0.
    if (!STAERR() && count < stored) {
        MSGPUT(std::string("ERROR from ") + routine + ":");
        MSGPUT(std::string(type) + " vector with key");
        MSGATX(1, key_of(key));
        MSGATX(1, "truncated from");
        MSGAIN(1, stored);
        MSGATX(1, "values (stored) to");
        MSGAIN(1, count);
        MSGATX(1, "values (fetched).");
        STASET("WENDIX", routine, -3, 2);
    }
    // Read after STASET, so that a truncated fetch reaches the caller through status although the
    // values that fitted were delivered.
    status = AISTAT();
    return status;
}

// Recognizes the four keys whose put asks for a change instead of storing a value. Letter case
// matters here, and request is left untouched when the key is none of them.
bool request_key(std::string_view key, void (*&request)(std::string_view)) {
    const std::string k = WdStrTrimFixed(key);
    if (k == "SetAppFlag") request = WdFixReqSetAppFlag;
    else if (k == "ClrAppFlag") request = WdFixReqClrAppFlag;
    else if (k == "SetAppState") request = WdFixReqSetAppState;
    else if (k == "ClrAppState") request = WdFixReqClrAppState;
    else return false;
    return true;
}

// A name as an area of 80 characters (cut or blank-padded), in the framework's form.
WdText name80(std::string_view name) { return WdStrFromFixed(name.substr(0, 80)); }

// The declared length applies only to a text that arrives empty. A text with a size keeps it, so a
// value longer than that size is cut: an area of 4 characters receives "WEND" from "WENDIXB".
void fill(std::string& out, std::size_t declared, std::string_view value) {
    if (out.empty()) out.assign(declared, ' ');
    WdStrToFixed(std::string(value), out);
}

}  // namespace

// ---------------------------------------------------------------- puts

void XSPTXT(std::string_view key, std::string_view text, std::int32_t& status) {
    put_scalar(key, status, [&] { BFPTXT(key, text); });
}
void XSPSTR(std::string_view key, std::string_view text, std::int32_t& status) {
    XSPTXT(key, text, status);
}
void XSPINT(std::string_view key, std::int32_t value, std::int32_t& status) {
    put_scalar(key, status, [&] { BFPINT(key, value); });
}
void XSPREA(std::string_view key, float value, std::int32_t& status) {
    put_scalar(key, status, [&] { BFPREA(key, value); });
}
void XSPDBL(std::string_view key, double value, std::int32_t& status) {
    put_scalar(key, status, [&] { BFPDBL(key, value); });
}
void XSPLOG(std::string_view key, std::int32_t logical, std::int32_t& status) {
    // Only the lowest bit decides: -1 and 1 are stored as 1, while 0 and 2 are stored as 0. XSGLOG
    // turns the stored 1 back into -1.
    put_scalar(key, status, [&] { BFPINT(key, (logical & 1) != 0 ? 1 : 0); });
}

void XSPIVC(std::string_view key, const std::int32_t* values, std::int32_t count,
            std::int32_t& out_count, std::int32_t& status) {
    put_scalar(key, status, [&] { BFPIVC(key, count, values); });
    // The count handed back is all or nothing: the full count after a successful store, otherwise
    // 0.
    out_count = status == 0 ? count : 0;
}
void XSPRVC(std::string_view key, const float* values, std::int32_t count,
            std::int32_t& out_count, std::int32_t& status) {
    put_scalar(key, status, [&] { BFPRVC(key, count, values); });
    out_count = status == 0 ? count : 0;
}

// Stores a text vector, or, for the keys known to request_key, passes each element to the matching
// request and leaves BFPTVC out. It has its own frame instead of put_scalar because of this
// choice.
void XSPTVC(std::string_view key, std::string_view texts, std::int32_t count,
            std::int32_t& out_count, std::int32_t& status, std::int32_t elem_length) {
    void (*request)(std::string_view) = nullptr;
    begin();
    if (request_key(key, request)) {
        const std::size_t len = static_cast<std::size_t>(std::max(elem_length, 0));
        for (std::int32_t i = 0; i < count; ++i) {
            const std::size_t at = static_cast<std::size_t>(i) * len;
            // Elements are cut from one contiguous area, and those beyond its end are passed as
            // empty texts. With a length of 8 and an area of 20 characters, elements start at 0, 8
            // and 16; the third has 4 characters and a fourth would be empty.
            request(at < texts.size() ? texts.substr(at, len) : std::string_view());
        }
        // Starts over with a clean record, so whatever status the requests left behind does not
        // become the result of this put.
        begin();
    } else {
        BFPTVC(key, count, texts, elem_length);
    }
    status = AISTAT();
    if (status == 0) {
        AIDEFD(key);
        out_count = count;
    } else {
        out_count = 0;
    }
}

// ---------------------------------------------------------------- gets

std::int32_t XSGTXT(std::string_view key, std::string& text, std::int32_t& status) {
    begin();
    BFGTXT(key, text);
    return status = AISTAT();
}
std::int32_t XSGSTR(std::string_view key, std::string& text, std::int32_t& status) {
    return XSGTXT(key, text, status);
}
std::int32_t XSGINT(std::string_view key, std::int32_t& value, std::int32_t& status) {
    begin();
    BFGINT(key, value);
    return status = AISTAT();
}
std::int32_t XSGREA(std::string_view key, float& value, std::int32_t& status) {
    begin();
    BFGREA(key, value);
    return status = AISTAT();
}
std::int32_t XSGDBL(std::string_view key, double& value, std::int32_t& status) {
    begin();
    BFGDBL(key, value);
    return status = AISTAT();
}
void XSGLOG(std::string_view key, std::int32_t& logical, std::int32_t& status) {
    std::int32_t value = 0;
    begin();
    BFGINT(key, value);
    status = AISTAT();
    // True is returned as -1, whatever nonzero number is stored. A failed get also gives 0, so
    // only status tells a stored false from a missing value.
    logical = status == 0 && value != 0 ? -1 : 0;
}
void XSGTV1(std::string_view key, std::int32_t index, std::string& text, std::int32_t& status) {
    begin();
    BFGTV1(key, index, text);
    status = AISTAT();
}

std::int32_t XSGIVC(std::string_view key, std::int32_t* values, std::int32_t max_count,
                    std::int32_t& count, std::int32_t& status) {
    // The conversion of max_count to an unsigned size sits inside the lambda, which get_vector
    // runs only for a positive capacity; a negative one would turn into a huge span.
    return get_vector(key, max_count, count, status, "INT", "XSGIVC",
                      [&] { BFGIVC(key, max_count, 1, count, {values, static_cast<std::size_t>(max_count)}); });
}
std::int32_t XSGRVC(std::string_view key, float* values, std::int32_t max_count,
                    std::int32_t& count, std::int32_t& status) {
    return get_vector(key, max_count, count, status, "REA", "XSGRVC",
                      [&] { BFGRVC(key, max_count, 1, count, {values, static_cast<std::size_t>(max_count)}); });
}
std::int32_t XSGTVC(std::string_view key, std::string& texts, std::int32_t max_count,
                    std::int32_t& count, std::int32_t& status, std::int32_t elem_length) {
    return get_vector(key, max_count, count, status, "TXT", "XSGTVC",
                      [&] { BFGTVC(key, max_count, 1, count, texts, elem_length); });
}

std::int32_t XSGSIZ(std::string_view key, std::int32_t& count, std::int32_t& text_length,
                    std::int32_t& status) {
    BFGNVL(key, count);
    text_length = 0;
    if (count > 0) BFGTLN(key, text_length);
    // This status does not come from the status record: 1 means that the key has no values, and
    // text_length is then 0.
    return status = count == 0 ? 1 : 0;
}

bool WdVectorFits(std::string_view key, std::int32_t limit, std::string_view what) {
    AISELB();
    std::int32_t count = 0;
    BFGNVL(key, count);
    // A count equal to the limit still fits. The routine only checks and reports, so the caller
    // must leave out its own store when the result is false.
    if (count <= limit) return true;
    MSGPUT(std::string(what) + ":");
    MSGAIN(1, count);
    MSGATX(1, "values given, more than the limit of");
    MSGAIN(1, limit);
    MSGATX(0, ". Nothing is stored.");
    MSGUSE(2);
    return false;
}

// Answers a condition with -1 for true and 0 for false. Only the first 8 characters of the test
// name count, in any letter case; they select a check of the value's ending, of the current flags
// or states, or of the type stored under the value taken as a key.
std::int32_t XSTEST(std::string_view test, std::string_view value) {
    AISELB();
    const std::string name = upper(WdStrTrimFixed(test.substr(0, std::min<std::size_t>(8, test.size()))));
    const std::string text = WdStrTrimFixed(value);
    bool result = false;
    const std::string head = name.substr(0, 3);
    if (head == "ACC" || head == "FIL" || head == "PCK" || head == "UPD") {
        // Compares the last three characters of the value with the first three of the test name,
        // so "edit_upd" passes the test UPD. Values shorter than three characters fail, which also
        // keeps the substr position from wrapping below zero.
        result = text.size() > 2 && upper(text.substr(text.size() - 3)) == head;
    } else if (name == "FLAG" || name == "APPSTATE") {
        // Cut to 80 characters first and trimmed afterwards, as is done with each listed name
        // below. The requests cut names to 80 as well, so a longer name still finds the entry it
        // produced.
        const std::string wanted = upper(WdStrTrimFixed(value.substr(0, std::min<std::size_t>(80, value.size()))));
        std::int32_t count = 0;
        int status = 0;
        auto names = WdAiGetVecAsText(name == "FLAG" ? "CurAppFlag" : "CurAppState", WD_FT_TEXT,
                                      count, status);
        if (status == 0 && names) {
            for (const WdText& n : *names) {
                if (!n) continue;
                std::string cut = WdStrTrimFixed(std::string_view(*n).substr(0, std::min<std::size_t>(80, n->size())));
                if (upper(cut) == wanted) result = true;
            }
        }
    } else {
        WdText type = WdAiGetTypeName(key_of(value));
        // A key without a type gives none, which equals no type text, so every test in this branch
        // is then false.
        if (name == "IDENT") result = type.has_value();
        else if (name == "TEXT" || name == "TXT" || name == "ALT") result = type == WdText("TXT");
        else if (name == "LOG" || name == "INT") result = type == WdText("INT");
        else result = type && *type == name;
    }
    return result ? -1 : 0;
}

// ---------------------------------------------------------------- marks

std::int32_t AIUNDF(std::string_view key, std::int32_t& status) {
    return status = WdAiSetUndef(key_of(key));
}
// Has no status to hand back, which lets the puts call it after a store without disturbing the
// status they report.
void AIDEFD(std::string_view key) { WdAiRemoveUndef(key_of(key)); }
std::int32_t AIVALD(std::string_view key, std::int32_t value, std::int32_t& status) {
    return status = WdAiPutValidation(key_of(key), value);
}
std::int32_t AINTRY(std::int32_t value) { return WdAiPutInt("XS New Try", value); }

// These four are also the targets that request_key selects, so a direct call and a put through
// XSPTVC take the same path, including the cut to 80 characters.
void WdFixReqSetAppFlag(std::string_view name) { WdReqSetAppFlag(name80(name)); }
void WdFixReqClrAppFlag(std::string_view name) { WdReqClrAppFlag(name80(name)); }
void WdFixReqSetAppState(std::string_view name) { WdReqSetAppState(name80(name)); }
void WdFixReqClrAppState(std::string_view name) { WdReqClrAppState(name80(name)); }

void WdFixGetTypeName(std::string_view key, std::string& type) {
    // The size of type on entry sets how much of the name fits; a key without a type leaves the
    // area blank.
    WdStrToFixed(WdAiGetTypeName(key_of(key)), type);
}

// ---------------------------------------------------------------- other services

void VERSION_1(std::string& name, std::string& subtitle, std::string& version,
               std::string& update, std::string& remark, std::string& date) {
    fill(name, 20, "WENDIXB");
    fill(subtitle, 255, "TARVO User Interface Environment");
    fill(version, 20, "3.3-15");
    fill(update, 20, "");
    fill(remark, 100, "");
    // The compiler fills in __DATE__ when it translates this source, so the date moves only when
    // this source is compiled again, not at each link of the program.
    fill(date, 20, SyBuildDate(__DATE__));
}

void WdShowMainWindow() {
    // Without a hook the call does nothing, so it may come before one is set; setting a null hook
    // returns to that state.
    if (state.show_main) state.show_main();
}
void WdSetShowMainWindowHook(WdShowMainWindowHook hook) { state.show_main = hook; }

}  // namespace quillane
