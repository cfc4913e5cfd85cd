// statistics/derived/crerva.cpp: the CREATE RESPONSE-VARIABLE back end (CRERVA): the dialog's
// choices read, matched and checked, then handed to the routine of the response type; and the
// order of one response variable or of a list (RVORDR, RVORDL).
#include <algorithm>
#include <vector>

#include "eflib/eflib.h"
#include "shell/results/directory.h"
#include "shell/results/results.h"
#include "statistics/derived/derived.h"
#include "statistics/derived/dvint.h"
#include "support/messag/messag.h"
#include "support/txtlib/txtlib.h"
#include "wendix/model/bridge.h"

namespace quillane {
namespace {

using namespace dv;

constexpr std::int32_t kMostNames = 99999;
// A longer list of motions is cut to its first six entries without a message.
constexpr std::int32_t kMostMotions = 6;

// Status -4 counts as a successful read as well; TextList accepts it too, along with -5.
bool Ok(std::int32_t st) { return st == 0 || st == -4; }

// A text item; false when it cannot be read.
bool Item(std::string_view key, std::size_t length, std::string& text) {
    // The text is sized before the call, and callers rely on this fixed width when they use it as
    // a key.
    text.assign(length, ' ');
    std::int32_t st = 0;
    XSGTXT(key, text, st);
    return Ok(st);
}

// The 1-based index of the item's choice (0 none, negative ambiguous); false when unreadable.
bool Choice(std::string_view key, std::initializer_list<std::string_view> labels, std::size_t length,
            std::int32_t& index) {
    std::string word;
    if (!Item(key, 20, word)) return false;
    std::vector<std::string> choices;
    for (std::string_view l : labels) choices.push_back(Padded(l, length));
    // The position in the label list is the result, so the order in which a caller writes its
    // labels fixes the numbers that the code after it tests.
    index = TXTMCH(word, choices.data(), static_cast<std::int32_t>(choices.size()));
    return true;
}

// "<first line with the name>" / second line, severity 2, status 1.
void RefuseName(std::string_view line, std::string_view name, std::string_view second, std::int32_t& status) {
    MSGPUT(line);
    MSGFTX(Padded(name, 8));
    MSGPUT(second);
    MSGUSE(2);
    status = 1;
}

// The texts of a list item, each padded to length; false when unreadable.
bool TextList(std::string_view key, std::size_t length, std::int32_t most, std::vector<std::string>& out) {
    out.clear();
    std::int32_t size = 0, longest = 0, st = 0;
    XSGSIZ(key, size, longest, st);
    if (st == 1) return true;   // nothing entered
    if (st != 0) return false;
    // The limit bounds both the memory asked for below and the number of entries requested.
    size = std::clamp(size, 0, most);
    if (size == 0) return true;
    // All entries share one text, each taking length characters: with length 8 the third entry
    // starts at position 16.
    std::string area(static_cast<std::size_t>(size) * length, ' ');
    std::int32_t count = 0;
    XSGTVC(key, area, size, count, st, static_cast<std::int32_t>(length));
    if (st < 0 && st != -4 && st != -5) return false;
    // The count is held to the size allocated, so that each substr below starts inside the area.
    count = std::clamp(count, 0, size);
    for (std::int32_t i = 0; i < count; ++i)
        out.push_back(area.substr(static_cast<std::size_t>(i) * length, length));
    return true;
}

bool FirstOrderExists(std::string_view name) { return EFEXIS("TRC.NAM", " ", Padded(name, 8)); }

// Reads and checks everything the dialog holds before calling a back end, so a refusal creates
// nothing. The order selects both the set of dialog items and the routine: SPPMOT for first order,
// SPPMT2 for second.
void CombinedMotion(std::int32_t order, std::string_view name, std::string_view description,
                    std::int32_t& status) {
    std::string point;
    if (!Item("PoiNam", 8, point)) return void(status = 1);
    bool exists = false;
    {
        // The block limits the lifetime of common to this one lookup; it is gone before a refusal
        // message is issued.
        PcCommonData common;
        exists = EFEXIS("SPP.NAM", " ", point);
    }
    if (!exists)
        return RefuseName("Specific point $$$$$$$$ does not exist", point,
                          "Please use the CREATE SPECIFIC-POINT command", status);
    static constexpr const char* kLists[3] = {"ResNam", "ResNamd", "ResNams"};
    static constexpr const char* kTypes[3] = {"MType", "MTyped", "MTypes"};
    static constexpr const char* kAxes[3] = {"AMode", "AModed", "AModes"};
    // Orders 1 to 3 pick the entry at order - 1 in each table, so order 2 reads "ResNamd",
    // "MTyped" and "AModed".
    const std::size_t o = static_cast<std::size_t>(order - 1);
    std::vector<std::string> motions;
    if (!TextList(kLists[o], 8, kMostNames, motions)) return void(status = 1);
    if (motions.size() > kMostMotions) motions.resize(kMostMotions);
    if (motions.empty()) {
        Tell(2, {"No rigid body response variables selected", "Combination terminated"});
        return void(status = 1);
    }
    // reference stays 1 for the second orders, where "RelAbs" is not read. A relative first-order
    // motion does not read an axis either and takes 3, the position of "Z" in the labels.
    std::int32_t type = 0, reference = 1, axis = 3;
    if (!Choice(kTypes[o], {"Acceleration", "Displacement", "Velocity", "AccGravEffect"}, 20, type))
        return void(status = 1);
    if (order == 1 && !Choice("RelAbs", {"Absolute", "Relative"}, 20, reference)) return void(status = 1);
    if (reference == 1 || order > 1) {
        if (!Choice(kAxes[o], {"X", "Y", "Z"}, 20, axis)) return void(status = 1);
    } else {
        axis = 3;
    }
    const std::int32_t count = static_cast<std::int32_t>(motions.size());
    std::int32_t st = 0;
    if (order == 1) {
        float height = 0.0f;
        SPPMOT(name, description, point, motions.data(), count, type, reference, axis, false, height, st);
    } else {
        SPPMT2(name, description, point, motions.data(), count, type, axis, order, st);
    }
    if (st != 0) status = 1;
}

void Derived(bool first, std::string_view name, std::string_view description, std::int32_t& status) {
    std::string source;
    if (!Item(first ? "FirNam" : "SecNam", 8, source)) return void(status = 1);
    // Upper case is applied before the lookup, and the same text goes on to the derivative
    // routine, so the name checked is the name read.
    source = Upper(source);
    if (!FirstOrderExists(source))
        return RefuseName("Response variable $$$$$$$$ does not exist", source, "Derivation terminated", status);
    std::int32_t st = 0;
    if (first) DR1RVA(name, description, source, st);
    else DR2RVA(name, description, source, st);
    if (st != 0) status = 1;
}

// The names must all exist and share one order, and each factor needs a name. The order then
// selects CMBRVA or CMBRV2.
void Combination(std::string_view name, std::string_view description, std::int32_t& status) {
    std::vector<std::string> names;
    if (!TextList("GResp", kTextLength, kMostNames, names)) return void(status = 1);
    std::int32_t order = 1;
    // Without names the order stays 1 and the checks on the factors refuse the request: either
    // there are no factors, or there are more factors than names.
    if (!names.empty()) {
        RVORDL(static_cast<std::int32_t>(names.size()), names.data(), order);
        if (order == -1) {
            Tell(2, {"Response variables are in different types ", "  or at least one variable is not defined ",
                     "Combination terminated"});
            return void(status = 1);
        }
    }
    for (std::string& n : names) {
        n = Upper(n);
        // Orders 2 and 3 share one table, so for them the lookup shows only that the name exists;
        // RVORDL has already told them apart.
        const bool found = order == 1 ? FirstOrderExists(n) : EFEXIS("2TC.NAM", " ", Padded(n, 8));
        if (!found) return RefuseName("Response variable $$$$$$$$ does not exist", n, "Combination terminated", status);
    }
    std::vector<float> factors;
    std::int32_t size = 0, longest = 0, st = 0, count = 0;
    XSGSIZ("Fact", size, longest, st);
    if (st == 0 && size > 0) {
        factors.resize(static_cast<std::size_t>(std::min(size, kMostNames)));
        XSGRVC("Fact", factors.data(), static_cast<std::int32_t>(factors.size()), count, st);
        if (st != 0) return void(status = 1);
        // The vector shrinks to the number of values actually delivered, because its size becomes
        // the count of the combination.
        factors.resize(static_cast<std::size_t>(std::clamp(count, 0, static_cast<std::int32_t>(factors.size()))));
    } else if (st != 0 && st != 1) {
        return void(status = 1);
    }
    if (factors.empty()) {
        Tell(2, {"No response variables selected", "Combination terminated"});
        return void(status = 1);
    }
    // Fewer factors than names is accepted: with 3 names and 2 factors the first two variables are
    // combined and the third is left out.
    if (names.size() < factors.size()) {
        MSGPUT("$$$$$ factors given for $$$$$ response variables");
        MSGFIN(static_cast<std::int32_t>(factors.size()));
        MSGFIN(static_cast<std::int32_t>(names.size()));
        MSGPUT("Combination terminated");
        MSGUSE(2);
        return void(status = 1);
    }
    count = static_cast<std::int32_t>(factors.size());
    st = 0;
    // For the second orders the value 2 or 3 is passed on as kind, from which CMBRV2 sets the type
    // text.
    if (order == 1) CMBRVA(name, description, names.data(), factors.data(), count, st);
    else CMBRV2(name, description, names.data(), factors.data(), count, order, st);
    if (st != 0) status = 1;
}

void UserValues(std::string_view name, std::string_view description, std::int32_t& status) {
    std::string option;
    if (!Item("Spedopt", 20, option)) return void(status = 1);
    // Only the first letter after trimming decides, in either case, which depth item is read. The
    // whole option still goes to USRRVA.
    const bool speed = Upper(std::string(Trim(option).substr(0, 1))) == "S";
    float depth = 0.0f;
    std::int32_t st = 0;
    XSGREA(speed ? "SDepth" : "Depth", depth, st);
    if (st != 0) return void(status = 1);
    USRRVA(name, description, depth, option, st);
    if (st != 0) status = 1;
}

}  // namespace

// The first-order table is asked first, so a name present in both gives 1. Otherwise the type text
// decides: "QTF-DIF-GENERAL" gives 2, "QTF-SUM-GENERAL" gives 3, and a type with neither part
// leaves -1.
void RVORDR(std::string_view name, std::int32_t& order) {
    const std::string key = Upper(Padded(name, 8));
    order = -1;
    if (EFEXIS("TRC.NAM", " ", key)) return void(order = 1);
    if (!EFEXIS("2TC.NAM", " ", key)) return;
    Control c;
    if (!GetControl(true, key, c)) return;
    if (c.type.find("DIF") != std::string::npos) order = 2;
    else if (c.type.find("SUM") != std::string::npos) order = 3;
}

void RVORDL(std::int32_t count, const std::string* names, std::int32_t& order) {
    order = -1;
    if (count < 1) return;
    RVORDR(names[0], order);
    // The first name that differs ends the search with -1, and so does an unknown one: orders 1,
    // 1, 2 give -1.
    for (std::int32_t i = 1; i < count && order != -1; ++i) {
        std::int32_t other = -1;
        RVORDR(names[i], other);
        if (other != order) order = -1;
    }
}

void CRERVA(std::int32_t& status) {
    status = 0;
    std::int32_t order = 0;
    if (!Choice("Order", {"1st Order", "2nd Order Di", "2nd Order Su"}, 12, order)) return void(status = 1);
    if (order < 1) order = 1;   // the radio box always holds one of its three labels
    std::string name;
    if (!Item("Name", 8, name)) return void(status = 1);
    // The name is checked in the table of the chosen order before the type is read, so an existing
    // variable is refused whatever the type.
    if (EFEXIS(order == 1 ? "TRC.NAM" : "2TC.NAM", " ", name))
        return RefuseName("Response variable $$$$$$$$ already exist", name, "Combination terminated", status);
    std::string description;
    std::int32_t type = 0;
    if (!Item("Descr", kTextLength, description)) return void(status = 1);
    if (!Choice("RType", {"Combined Motion", "First Derivated", "General Combination", "Second Derivated",
                          "User Specified"}, 20, type))
        return void(status = 1);
    // The numbers follow the order of the labels above. No match (0) or an ambiguous word
    // (negative) goes to the default branch, which creates nothing.
    switch (type) {
        case 1: return CombinedMotion(order, name, description, status);
        case 2: return Derived(true, name, description, status);
        case 3: return Combination(name, description, status);
        case 4: return Derived(false, name, description, status);
        case 5: return UserValues(name, description, status);
        default:
            MSGPUT("Error in calling S/R CRERVA. Type of response");
            MSGPUT("varialble requested $$. No variable created");
            MSGFIN(type);
            MSGUSE(5);
            status = 1;
    }
}

}  // namespace quillane
