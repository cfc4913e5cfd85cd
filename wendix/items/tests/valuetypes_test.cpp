// Tests of the value item types: input fields, named lists and list boxes, option menus, radio
// boxes, toggle buttons, text edits and the start-up file dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/auxlib/auxlib.h"
#include "support/messag/messag.h"
#include "wendix/items/jnldbs.h"
#include "wendix/items/menutypes.h"
#include "wendix/items/tests/itemtests.h"
#include "wendix/items/seltypes.h"
#include "wendix/items/valuetypes.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/menu/menudesc.h"
#include "wendix/model/conditions.h"
#include "wendix/model/protocol.h"
#include "wendix/model/registry.h"
#include "wendix/model/tests/msgcapture.h"
#include "wendix/model/values.h"
#include "wendix/services/cmdline.h"
#include "support/auxlib/tests/stopped.h"

namespace quillane {
namespace {

using testing_support::capture_messages;
using testing_support::delivered;

using testsupport::Stopped;

// Checks how value items turn line-mode tokens, application entries and command-line arguments
// into values, and what they report when they refuse one. Each test builds its items under a fresh
// dialog, sends tokens through input() or calls an exchange function directly, then compares
// result code, delivered messages and stored value. Named lists add a second path: a registered
// callback puts values under the list's Ident, and the list, its flag and the list boxes over it
// are read afterwards. Messages and application entries live outside the items, so tests drain or
// remove them between cases.
class ValueTypes : public ::testing::Test {
protected:
    // Only the value types are registered here; a test that needs further item types has to
    // register them itself before it builds or loads anything.
    void SetUp() override {
        testing_support::start_item_types(&WdValueTypesRegister);
        dialog = WdMenuItemNew(WdMainItem(), WD_IT_DIALOGBOX, 0);
    }
    // The menu loader tests install a handler that throws Stopped. Taking it out here, even after
    // a failed assertion, keeps a later test from getting an exception it does not catch.
    void TearDown() override { SetStopHandler(nullptr); }

    // Hands the token to the item's line-mode input; a rejection is flushed as an error.
    int input(WdMenuItem* item, int kind, const std::string& text, std::string* echo = nullptr) {
        // The token is built the way typed input would look: text holds the bare value and raw
        // holds what was typed, so only a quoted token differs between the two. For example the
        // text abcd of kind WD_TK_QUOTED gets the raw form 'abcd'. Quotes inside the text are not
        // doubled.
        WdTtyToken t;
        t.kind = kind;
        t.text = text;
        t.raw = kind == WD_TK_QUOTED ? "'" + text + "'" : text;
        WdMenuItem* handed = nullptr;
        // The call goes through the type table by item->type, so one helper serves input fields,
        // list boxes, toggles and text edits alike.
        int r = WdItemTypeFind(item->type)->input(item, t, handed);
        // A refusal leaves its text pending, and the flush delivers it as an error that messages()
        // can see. For other results pending text is dropped, so a message seen together with a
        // completed input, such as the one on truncation, was delivered by the input function
        // itself.
        if (r == WD_TTY_REJECTED) WdMsgFlush(kWdMsgError, 0);
        else WdMsgDiscard();
        // The input function may rewrite raw, for instance to the full spelling of a chosen
        // alternative. The echo is therefore copied after the call, not before it.
        if (echo) *echo = t.raw;
        return r;
    }
    // Tests also call this as a bare statement, to drop what building an item has reported so that
    // the next comparison sees only the input under test.
    static std::string messages() { return testing_support::delivered_texts(); }
    static WdText value(WdMenuItem* item) { return WdItemGetTextValue(item); }

    // Parent of the items under test, made anew in SetUp. Named lists hang under the root item
    // instead.
    WdMenuItem* dialog = nullptr;
};

// ---------------------------------------------------------------- input fields

TEST_F(ValueTypes, InputFieldLineModeInput) {
    // One row per rule. In the result column 5 goes with a value that was taken, 3 with a refusal,
    // and 4 with a request for a default that does not exist. A refused row expects no value,
    // because each row starts from a new field.
    struct Case {
        const char* name;
        int field_type;
        std::function<void(WdMenuItem*)> setup;
        int kind;
        const char* text;
        int result;
        const char* messages;
        WdText value;
    };
    // Makes a setup function for a given length, so that a row can say length(8) instead of
    // spelling out a lambda.
    auto length = [](int n) { return [n](WdMenuItem* f) { WdItemSetLength(f, n); }; };
    auto none = [](WdMenuItem*) {};
    const std::vector<Case> cases = {
        {"exponent form of a whole number", 1, none, WD_TK_REAL, "2.1e3", 5, "", "2.1e3"},
        {"fraction", 1, none, WD_TK_REAL, "2.5", 3, "2.5 is not a whole number.\n", std::nullopt},
        {"beyond 32 bits", 1, none, WD_TK_INTEGER, "3000000000", 3,
         "3000000000 is too large. It must be >= -2147483647 and <= 2147483647.\n", std::nullopt},
        {"below an inclusive lower bound", 1,
         [](WdMenuItem* f) {
             f->label = {"Count"};
             // The messages show how the bounds read: the first number 2 gives an inclusive lower
             // bound (>= 0), and 0 in second place leaves the upper side open, so the message
             // names no upper limit.
             WdItemSetBounds(f, WdBounds{2, 0, 0.0, 0.0});
         },
         WD_TK_INTEGER, "-1", 3, "Count: -1 is too small. It must be >= 0.\n", std::nullopt},
        {"above both bounds", 2, [](WdMenuItem* f) { WdItemSetBounds(f, WdBounds{1, 4, 0.5, 10.0}); },
         WD_TK_REAL, "11", 3, "11 is too large. It must be > 0.5 and <= 10.\n", std::nullopt},
        {"real beyond single precision", 2, none, WD_TK_REAL, "1e39", 3,
         "1e39 is not a numerical value.\n", std::nullopt},
        {"name truncated to its length", 4, length(8), WD_TK_NAME, "ABCDEFGHIJ", 5,
         "ABCDEFGHIJ has been truncated to ABCDEFGH (8 characters)\n", "ABCDEFGH"},
        {"not a name", 4, none, WD_TK_WORD, "_abc", 3, "_abc is not a name.\n", std::nullopt},
        {"text too long: the limit said", 7, length(4), WD_TK_QUOTED, "abcdef", 3,
         "The text has 6 characters; at most 4 are taken.\n", std::nullopt},
        {"description too long", 7, [](WdMenuItem* f) { f->label = {"Description"}; }, WD_TK_QUOTED,
         "a description of the wave spectrum that runs on for more than eighty characters in all.", 3,
         "Description: the text has 87 characters; at most 80 are taken.\n", std::nullopt},
        {"text at its limit", 7, length(4), WD_TK_QUOTED, "abcd", 5, "", "abcd"},
        {"empty input", 2, [](WdMenuItem* f) { f->label = {"Hs"}; }, WD_TK_QUOTED, "", 3,
         "No input to: Hs.\n", std::nullopt},
        {"default without a default", 1, none, WD_TK_DEFAULT, ":", 4, "", std::nullopt},
        {"default taken", 1, [](WdMenuItem* f) { f->default_ = {"7"}; }, WD_TK_DEFAULT, ":", 5, "",
         "7"},
        {"upper case", 5, [](WdMenuItem* f) { WdMenuItemSetAttrib(f, WD_A_UPPERCASE, WdAttrValue::Int(1)); },
         WD_TK_WORD, "run.mod", 5, "", "RUN.MOD"},
        {"parenthesis", 7, none, WD_TK_OPEN, "(", 3, "", std::nullopt},
    };
    for (const Case& c : cases) {
        WdMenuItem* f = WdMenuItemNew(dialog, WD_IT_INPUTFIELD, c.field_type);
        // Setup has to run before the input, since length, bounds, label and default all take part
        // in judging the token.
        c.setup(f);
        messages();
        EXPECT_EQ(input(f, c.kind, c.text), c.result) << c.name;
        EXPECT_EQ(messages(), c.messages) << c.name;
        // The value is checked for refused rows too: a refusal must leave the field without a
        // value, not with a shortened or converted one.
        EXPECT_EQ(value(f), c.value) << c.name;
    }
}

TEST_F(ValueTypes, WholeNumberFieldAtThe32BitLimits) {
    // a whole number is taken up to the largest 32-bit value and reaches the application as
    // typed; one past it is refused where it is typed, with the field's label and its range
    struct Case {
        // The number stays text up to the field, because 99999999999 could not be passed as a
        // 32-bit integer at all.
        const char* text;
        std::optional<WdBounds> bounds;
        const char* messages;  // "": taken
        // Read only for rows that are taken; the refused rows carry 0 as a filler.
        std::int32_t stored;
    };
    // Only a lower bound of 5 is set. The upper limit named in the messages, 2147483647, then
    // comes from the integer type and not from the field.
    const WdBounds from5{2, 0, 5.0, 0.0};
    // The accepted range is symmetric: -2147483647 is taken, while -2147483648 is refused although
    // a 32-bit integer could hold it. With a bound on both sides, as in the last row, the message
    // names the field's own 0 and 10 in place of the type's limits.
    const Case cases[] = {
        {"2147483646", from5, "", 2147483646},
        {"2147483647", from5, "", 2147483647},
        {"2147483648", from5, "Lines: 2147483648 is too large. It must be >= 5 and <= 2147483647.\n", 0},
        {"99999999999", from5, "Lines: 99999999999 is too large. It must be >= 5 and <= 2147483647.\n", 0},
        {"-2147483647", std::nullopt, "", -2147483647},
        {"-2147483648", std::nullopt, "Lines: -2147483648 is too small. It must be >= -2147483647 and <= 2147483647.\n", 0},
        {"99999999999", WdBounds{2, 4, 0.0, 10.0}, "Lines: 99999999999 is too large. It must be >= 0 and <= 10.\n", 0},
    };
    for (const Case& c : cases) {
        WdMenuItem* f = WdMenuItemNew(dialog, WD_IT_INPUTFIELD, WD_FT_INTEGER);
        f->label = {"Lines"};
        f->ident = {"Lines"};
        if (c.bounds) WdItemSetBounds(f, *c.bounds);
        const std::string expected = c.messages;
        messages();
        // An empty message column stands for acceptance, so the expected result code is derived
        // from it instead of being kept in a column of its own.
        const bool taken = expected.empty();
        EXPECT_EQ(input(f, WD_TK_INTEGER, c.text), taken ? WD_TTY_COMPLETE : WD_TTY_REJECTED) << c.text;
        EXPECT_EQ(messages(), expected) << c.text;
        if (!taken) continue;
        // All rows share the key Lines. Without the removal, the number left by the row before
        // could be read back and hide an exchange that stored nothing.
        WdAiRemove("Lines");
        EXPECT_EQ(FieldItemtoAi(f), 0) << c.text;
        EXPECT_EQ(messages(), "") << c.text;
        std::int32_t n = 0;
        EXPECT_EQ(WdAiGetInt("Lines", n), 0) << c.text;
        EXPECT_EQ(n, c.stored) << c.text;
    }
}

// Answering ':' takes the default, and the echo must be text that gives the same value when it is
// read again. A text with a blank is quoted, an empty or all-blank one becomes ' ', and a name
// such as ABC stays bare.
TEST_F(ValueTypes, InputFieldDefaultEchoForTheJournal) {
    struct Case {
        int field_type;
        const char* def;
        const char* echo;
    };
    for (const Case& c : {Case{7, "two words", "'two words'"}, Case{7, "", "' '"},
                          Case{5, "  ", "' '"}, Case{4, "ABC", "ABC"}}) {
        WdMenuItem* f = WdMenuItemNew(dialog, WD_IT_INPUTFIELD, c.field_type);
        f->default_ = {c.def};
        std::string echo;
        EXPECT_EQ(input(f, WD_TK_DEFAULT, ":", &echo), WD_TTY_COMPLETE) << c.def;
        EXPECT_EQ(echo, c.echo) << c.def;
    }
}

// A value that equals a value of a named list is refused with the list's label.
TEST_F(ValueTypes, InputFieldNotFromList) {
    // The callback plays the application: it puts the values under the list's Ident and reports
    // success through status. The unary plus turns the lambda into a plain function pointer, so it
    // cannot capture anything.
    WdCbkRegistry(WdRoutine(+[](std::string_view, std::int32_t& status) {
                      WdText v[] = {std::string("JONS"), std::string("PM")};
                      WdAiPutTvc("Spectra", v, 2);
                      status = 0;
                  }),
                  "FILLSPEC", 1);
    WdMenuItem* list = WdMenuItemNew(WdRootItem(), WD_IT_DEFINELIST, 0);
    list->label = {"Wave Spectrum"};
    list->ident = {"Spectra"};
    // The list refers to its callback by name, so this text must equal the name given at
    // registration.
    list->cbk_fil = "FILLSPEC";
    WdMenuItemSetAttrib(list, WD_A_TYPE, WdAttrValue::Int(WD_FT_NAME));
    WdMenuItem* f = WdMenuItemNew(dialog, WD_IT_INPUTFIELD, WD_FT_NAME);
    WdMenuItemSetAttrib(f, WD_A_NOTFROMLIST, WdAttrValue::List({"Spectra"}));
    // The comparison ignores case, so jons collides with the listed JONS, and the message keeps
    // the spelling that was typed.
    EXPECT_EQ(input(f, WD_TK_NAME, "jons"), WD_TTY_REJECTED);
    EXPECT_EQ(messages(), "jons matches the name of an existing Wave Spectrum.\n");
    // Only a whole name collides. JON is merely the start of JONS and is taken.
    EXPECT_EQ(input(f, WD_TK_NAME, "JON"), WD_TTY_COMPLETE);
}

TEST_F(ValueTypes, InputFieldExchange) {
    WdMenuItem* f = WdMenuItemNew(dialog, WD_IT_INPUTFIELD, WD_FT_INTEGER);
    f->ident = {"N"};
    // With app_def set, a value coming from the application also becomes the field's default,
    // which the checks on default_ below rely on.
    f->app_def = 1;
    // no value: an undefined mark instead of an entry
    EXPECT_EQ(FieldItemtoAi(f), 0);
    EXPECT_EQ(WdAiGetTypeName("N"), WdText("UND"));
    // Starts at -1 so that the 0 expected below is known to have been read from the store.
    std::int32_t mark = -1;
    EXPECT_EQ(WdAiGetInt("WdUndefined_N", mark), 0);
    EXPECT_EQ(mark, 0);
    // a value goes by its field type and comes back trimmed, also as the default
    WdItemSetTextValue(f, std::string("2.1e3"));
    // The field holds the text 2.1e3 but is an integer field, so the application gets the integer
    // 2100. Storing it also has to remove the undefined mark left by the exchange before.
    EXPECT_EQ(FieldItemtoAi(f), 0);
    std::int32_t n = 0;
    EXPECT_EQ(WdAiGetInt("N", n), 0);
    EXPECT_EQ(n, 2100);
    EXPECT_FALSE(WdAiPresent("WdUndefined_N"));
    // The way back replaces the typed spelling: 2.1e3 becomes 2100 in the value and, because of
    // app_def, in the default.
    EXPECT_EQ(FieldAiToItem(f), 0);
    EXPECT_EQ(value(f), WdText("2100"));
    EXPECT_EQ(f->default_, WdTextList{"2100"});
    // the application removed the entry: value and default go
    WdAiRemove("N");
    // The return value 1 tells a missing entry apart from a successful read, which returns 0.
    EXPECT_EQ(FieldAiToItem(f), 1);
    EXPECT_EQ(value(f), std::nullopt);
    EXPECT_TRUE(f->default_.empty());
    // a value that does not convert is reported and leaves the key undefined
    WdItemSetTextValue(f, std::string("abc"));
    // Drops earlier messages, so that the comparison below proves the failed conversion reports
    // exactly one line.
    messages();
    EXPECT_NE(FieldItemtoAi(f), 0);
    EXPECT_EQ(messages(), "Error from FieldItemtoAi\n");
    EXPECT_TRUE(WdAiPresent("WdUndefined_N"));
}

TEST_F(ValueTypes, InputFieldEmptyTextIsAText) {
    // a free-text field left empty (a description) is the empty text, as ' ' is in line mode, so
    // that the application reads a blank text; another field's empty text is no value
    struct Case {
        int type;
        const char* type_name;
    };
    // The same empty string is set in all three rows and only the field type decides: free text is
    // stored as type TXT, while integer and name fields leave the key undefined.
    for (const Case& c : {Case{WD_FT_TEXT, "TXT"}, Case{WD_FT_INTEGER, "UND"}, Case{WD_FT_NAME, "UND"}}) {
        WdMenuItem* f = WdMenuItemNew(dialog, WD_IT_INPUTFIELD, c.type);
        f->ident = {"Descr"};
        // The rows share one Ident, so the text entry of the first row must be gone before the
        // integer row checks for UND.
        WdAiRemove("Descr");
        WdItemSetTextValue(f, std::string());
        FieldItemtoAi(f);
        EXPECT_EQ(WdAiGetTypeName("Descr"), WdText(c.type_name)) << c.type;
    }
}

// ---------------------------------------------------------------- named lists and list boxes

struct ListSource {
    // Stands in for the application's data, one vector per key. The map is static, so contents
    // outlive a test, and a test sets its keys before it fills from them. An unknown key yields a
    // new empty vector, and the reference returned can be assigned to.
    static std::vector<std::string>& values(const std::string& key) {
        static std::map<std::string, std::vector<std::string>> all;
        return all[key];
    }
    // Called from fill callbacks to publish the current vector. An empty vector removes the entry
    // instead of storing an array of length zero, so an empty list reaches the item code as a
    // missing key.
    static void put(const std::string& key) {
        std::vector<WdText> v(values(key).begin(), values(key).end());
        if (v.empty()) WdAiRemove(key);
        else WdAiPutTvc(key, v.data(), static_cast<std::int32_t>(v.size()));
    }
};

// Builds a DefineList whose label and Ident are the same text, the key its callback must fill. The
// callback has to be registered under the given name before the first fill. The type matters for
// order: lists of names are sorted, lists of texts keep the order of the fill.
WdMenuItem* named_list(const char* ident, int type, const char* callback) {
    WdMenuItem* list = WdMenuItemNew(WdRootItem(), WD_IT_DEFINELIST, 0);
    list->label = {ident};
    list->ident = {ident};
    list->cbk_fil = callback;
    WdMenuItemSetAttrib(list, WD_A_TYPE, WdAttrValue::Int(type));
    return list;
}

TEST_F(ValueTypes, NamedListDrivesItsFlag) {
    WdCbkRegistry(WdRoutine(+[](std::string_view, std::int32_t& s) { ListSource::put("Curves"); s = 0; }),
                  "FILLCURVES", 1);
    ListSource::values("Curves") = {"Case10", "Case9"};
    WdMenuItem* list = named_list("Curves", WD_FT_NAME, "FILLCURVES");
    WdMenuItem* button = WdMenuItemNew(dialog, WD_IT_PUSHBUTTON, 0);
    // The button is active only while the flag Curves is set, and that flag is driven by whether
    // the list of that name has values.
    WdMenuItemSetAttrib(button, WD_A_IFFLAG, WdAttrValue::List({"Curves"}));
    // The source already has two values here, but nothing has run the callback yet, so the flag is
    // still off.
    EXPECT_FALSE(WdItemIsActive(button));
    WdFillFlagLists();
    EXPECT_TRUE(WdHasAppFlag("Curves"));
    EXPECT_TRUE(WdItemIsActive(button));
    EXPECT_EQ(WdNamedListValues(list), (WdTextList{"Case9", "Case10"}));   // names sorted naturally
    // an application that puts INT 1 under the list's Ident makes it refill; now empty
    ListSource::values("Curves").clear();
    AICLBF();
    WdAiPutInt("Curves", 1);
    // The refill finds no values, so the count drops to 0 and the flag goes with it, which turns
    // the button off without any call on the button itself.
    WdUpdateLists(1, nullptr);
    EXPECT_EQ(WdNamedListCount(list), 0);
    EXPECT_FALSE(WdHasAppFlag("Curves"));
    EXPECT_FALSE(WdItemIsActive(button));
}

TEST_F(ValueTypes, AMovedSourceCountMakesEveryFilledListStale) {
    // The counters are static because the callbacks and hooks are plain function pointers and
    // cannot capture locals. A static keeps its value when the test is repeated in one process,
    // hence the explicit reset of fills.
    static int fills = 0;
    static std::uint64_t count = 7;
    fills = 0;
    WdCbkRegistry(WdRoutine(+[](std::string_view, std::int32_t& s) {
                      ++fills;
                      ListSource::put("Stats");
                      s = 0;
                  }),
                  "FILLSTATS", 1);
    WdCbkRegistry(WdRoutine(+[](std::string_view, std::int32_t& s) { ListSource::put("Scats"); s = 0; }),
                  "FILLSCATS", 1);
    // Each finished fill is stamped with the count at that moment, and a list is stale as soon as
    // the count differs from its stamp. With one count for all data, any store makes both lists
    // stale.
    WdGetProtocolHooks().list_fill_end = +[] { return WdListSourceMark{count}; };
    WdGetProtocolHooks().list_source_moved = +[](const WdListSourceMark& m) { return m.at != count; };
    ListSource::values("Stats") = {"ZEV-NA"};
    ListSource::values("Scats") = {"ZEV-NA"};
    WdMenuItem* stats = named_list("Stats", WD_FT_NAME, "FILLSTATS");
    WdMenuItem* scats = named_list("Scats", WD_FT_NAME, "FILLSCATS");
    WdMenuItem* button = WdMenuItemNew(dialog, WD_IT_PUSHBUTTON, 0);
    // This makes Scats a flag list, while Stats is used by no flag. The two kinds are refreshed at
    // different times, which is what the steps below tell apart.
    WdMenuItemSetAttrib(button, WD_A_IFFLAG, WdAttrValue::List({"Scats"}));
    WdFillFlagLists();
    // Fills Stats for the first time, since WdFillFlagLists handles only lists that drive a flag.
    WdNamedListFill(1, nullptr, {"Stats"});
    EXPECT_EQ(fills, 1);
    // a command that stored nothing: the lists stay as they are, nothing is read again
    AICLBF();
    WdUpdateLists(1, nullptr);
    WdNamedListFill(1, nullptr, {"Stats"});
    EXPECT_EQ(fills, 1);
    EXPECT_TRUE(WdNamedListCurrent(stats));
    // a command that stored a new scatter diagram, with no UpdateList naming either list
    ListSource::values("Stats") = {"S1", "ZEV-NA"};
    ListSource::values("Scats") = {"S1", "ZEV-NA"};
    // Moving the count is the only sign given to the item code. Neither list is named and no
    // integer is put under its Ident.
    ++count;
    AICLBF();
    WdUpdateLists(1, nullptr);
    EXPECT_EQ(WdNamedListValues(scats), (WdTextList{"S1", "ZEV-NA"}));   // a flag list: at once
    EXPECT_EQ(fills, 1);                                                  // the other when consulted
    EXPECT_FALSE(WdNamedListCurrent(stats));
    WdNamedListFill(1, nullptr, {"Stats"});
    EXPECT_EQ(WdNamedListValues(stats), (WdTextList{"S1", "ZEV-NA"}));
    EXPECT_EQ(fills, 2);
    // a store between two uses of the list, in the middle of one command
    ListSource::values("Stats") = {"ZEV-NA"};
    ++count;
    // No WdUpdateLists comes between the store and this use, so the staleness has to be noticed by
    // the fill request itself.
    WdNamedListFill(1, nullptr, {"Stats"});
    EXPECT_EQ(WdNamedListValues(stats), (WdTextList{"ZEV-NA"}));
    EXPECT_TRUE(WdItemIsActive(button));
    // The hooks are kept outside the fixture and TearDown does not touch them, so the test takes
    // its own hooks out.
    WdGetProtocolHooks().list_fill_end = nullptr;
    WdGetProtocolHooks().list_source_moved = nullptr;
}

// Two sources of lists, 0 and 1: the change count, each source's count at its last store, what
// the fill under way read, the fills of the list of each.
struct TwoSources {
    // changes counts stores into either source, and stamp[k] holds its value at the last store
    // into source k. read has bit k set when the fill under way has read source k.
    static inline std::uint64_t changes = 0, stamp[2] = {0, 0}, read = 0;
    static inline int fills[2] = {0, 0};
    static constexpr const char* kLists[2] = {"Specs", "Curves"};
    // One callback per source, chosen at compile time because a registered function pointer
    // carries no data. It counts the fill, notes the source as read and publishes the list:
    // fill<0> sets bit value 1 and puts Specs, fill<1> sets 2 and puts Curves.
    template <int K>
    static void fill(std::string_view, std::int32_t& s) {
        ++fills[K];
        read |= 1u << K;
        ListSource::put(kLists[K]);
        s = 0;
    }
};

// Each list keeps the mark of what its own fill read: a store into what one list was filled from
// reads that list again, after the command for a flag list, when consulted for another, and
// leaves a list filled from something else as it was.
TEST_F(ValueTypes, AListIsFilledAgainOnlyWhenWhatItsFillReadMoved) {
    using T = TwoSources;
    // These are statics of the struct, so the test starts them from zero itself. Expected fill
    // counts further down are absolute numbers and depend on it.
    T::changes = T::stamp[0] = T::stamp[1] = T::read = 0;
    T::fills[0] = T::fills[1] = 0;
    auto& fills = T::fills;
    // The count moves first and the new value becomes the source's stamp, so the stamp is greater
    // than the mark of every fill that ended before this store.
    const auto store = [](int source) { T::stamp[source] = ++T::changes; };
    WdCbkRegistry(WdRoutine(&T::fill<0>), "FILLSPECS", 1);
    WdCbkRegistry(WdRoutine(&T::fill<1>), "FILLCURVES", 1);
    WdProtocolHooks& hooks = WdGetProtocolHooks();
    // Clearing read before each fill keeps the mark to the sources of that fill alone. Otherwise
    // bits would add up, and a list would seem to depend on whatever was filled before it.
    hooks.list_fill_begin = +[] { T::read = 0; };
    hooks.list_fill_end = +[] { return WdListSourceMark{T::changes, T::read}; };
    // A list is stale only if a source it read was stored into after its fill. After the first
    // fills both marks are at 0. A store into source 1 gives stamp[1] = 1, so Curves with bit
    // value 2 is stale, while Specs with bit value 1 looks at stamp[0] = 0 and stays current.
    hooks.list_source_moved = +[](const WdListSourceMark& m) {
        for (int k = 0; k < 2; ++k)
            if ((m.parts >> k & 1) && T::stamp[k] > m.at) return true;
        return false;
    };
    ListSource::values("Specs") = {"S1"};
    ListSource::values("Curves") = {"C1"};
    WdMenuItem* specs = named_list("Specs", WD_FT_NAME, "FILLSPECS");
    named_list("Curves", WD_FT_NAME, "FILLCURVES");
    WdMenuItem* button = WdMenuItemNew(dialog, WD_IT_PUSHBUTTON, 0);
    WdMenuItemSetAttrib(button, WD_A_IFFLAG, WdAttrValue::List({"Curves"}));
    WdFillFlagLists();
    WdNamedListFill(1, nullptr, {"Specs"});
    // The steps count on from one fill each, so a wrong start ends the test here.
    ASSERT_EQ(fills[0], 1);
    ASSERT_EQ(fills[1], 1);
    const struct {
        int source;           // stored into before the command ends; -1 none
        int specs, curves;    // fills after the command, and after consulting "Specs"
    } steps[] = {{-1, 1, 1}, {1, 1, 2}, {0, 2, 2}, {-1, 2, 2}, {1, 2, 3}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.source);
        if (step.source >= 0) store(step.source);
        AICLBF();
        WdUpdateLists(1, nullptr);
        EXPECT_EQ(fills[1], step.curves) << "the flag list, at once";
        // specs is the count after the list has been consulted. When source 0 was stored into,
        // that refill is still to come at this point, so one is taken off: in the third step 2 - 1
        // = 1.
        EXPECT_EQ(fills[0], step.specs - (step.source == 0)) << "the other, only when consulted";
        // Consulting the list brings the refill that was put off. When its source did not move,
        // the same call must leave the count alone.
        WdNamedListFill(1, nullptr, {"Specs"});
        EXPECT_EQ(fills[0], step.specs);
        EXPECT_TRUE(WdNamedListCurrent(specs));
    }
    hooks.list_fill_begin = nullptr;
    hooks.list_fill_end = nullptr;
    hooks.list_source_moved = nullptr;
}

// A list of names read again keeps name order for its users, whether its names came back the
// same (in the fill's order, not the list's) or changed.
TEST_F(ValueTypes, ARefilledListOfNamesStaysInOrderForItsUsers) {
    WdCbkRegistry(WdRoutine(+[](std::string_view, std::int32_t& s) { ListSource::put("Crv"); s = 0; }),
                  "FILLCRV", 1);
    WdMenuItem* list = named_list("Crv", WD_FT_NAME, "FILLCRV");
    WdMenuItem* box = WdMenuItemNew(dialog, WD_IT_LISTBOX, 0);
    // The box holds no alternatives of its own; it refers to the named list and has to follow each
    // refill.
    ASSERT_EQ(WdMenuItemSetAttrib(box, WD_A_LIST, WdAttrValue::List({"Crv"})), 1);
    struct Step {
        WdTextList given, shown;
    };
    // The second step repeats the first: the values come back unchanged but in the fill's order,
    // where Case10 stands first, and the sorted order must survive that. Later steps change the
    // names, give the same names in another order, and end with an empty list.
    for (const Step& step : {Step{{"Case10", "Case9", "Case1"}, {"Case1", "Case9", "Case10"}},
                             Step{{"Case10", "Case9", "Case1"}, {"Case1", "Case9", "Case10"}},
                             Step{{"Case2", "Case10"}, {"Case2", "Case10"}},
                             Step{{"Case10", "Case2"}, {"Case2", "Case10"}},
                             Step{{}, {}}}) {
        ListSource::values("Crv") = step.given;
        AICLBF();
        // An integer 1 under the list's Ident asks for a refill, so the callback runs even though
        // no source hook reports a change.
        WdAiPutInt("Crv", 1);
        WdUpdateLists(1, nullptr);
        WdNamedListFill(1, nullptr, {"Crv"});
        EXPECT_EQ(WdNamedListValues(list), step.shown);
        // Read through the list box as well, since its values must show the same order as the
        // named list it refers to.
        EXPECT_EQ(WdItemTypeFind(WD_IT_LISTBOX)->current_values(box), step.shown);
    }
}

TEST_F(ValueTypes, ListBoxOverNamedListsOfTwoTypes) {
    WdCbkRegistry(WdRoutine(+[](std::string_view, std::int32_t& s) { ListSource::put("Names"); s = 0; }),
                  "FILLNAMES", 1);
    WdCbkRegistry(WdRoutine(+[](std::string_view, std::int32_t& s) { ListSource::put("Texts"); s = 0; }),
                  "FILLTEXTS", 1);
    // Both sources are given out of order on purpose, so the result shows which list was sorted.
    ListSource::values("Names") = {"B2", "A1"};
    ListSource::values("Texts") = {"z text", "a text"};
    named_list("Names", WD_FT_NAME, "FILLNAMES");
    named_list("Texts", WD_FT_TEXT, "FILLTEXTS");
    WdMenuItem* box = WdMenuItemNew(dialog, WD_IT_LISTBOX, 0);
    ASSERT_EQ(WdMenuItemSetAttrib(box, WD_A_LIST, WdAttrValue::List({"Names", "Texts"})), 1);
    WdAttrValue type;
    WdMenuItemGetAttrib(box, WD_A_TYPE, type);
    // A name list and a text list together give the box the type text.
    EXPECT_EQ(type.integer, WD_FT_TEXT);
    // The values follow the order of the List attribute, and each list keeps its own rule: A1 and
    // B2 are sorted as names, while z text stays ahead of a text as it was filled.
    EXPECT_EQ(WdItemTypeFind(WD_IT_LISTBOX)->current_values(box),
              (WdTextList{"A1", "B2", "z text", "a text"}));
}

TEST_F(ValueTypes, ListBoxLineModeInput) {
    WdMenuItem* box = WdMenuItemNew(dialog, WD_IT_LISTBOX, 0);
    EXPECT_EQ(input(box, WD_TK_NAME, "PM"), WD_TTY_REJECTED);
    EXPECT_EQ(messages(), "There is nothing to select.\n");
    // The alternatives are written straight into the item's list part and marked as prepared, so
    // no named list or callback is involved.
    WdItemListPart(box)->alternatives = {"JONSWAP", "JONES", "PM"};
    WdItemListPart(box)->prepared = 1;
    struct Case {
        int kind;
        const char* text;
        int result;
        const char* messages;
        const char* echo;
    };
    // JON starts both JONSWAP and JONES and is ambiguous, while JONES is a whole alternative and
    // wins although it is short. Case is ignored on input, and the echo gives the listed spelling:
    // pm comes back as PM. A ':' without a default is not an error and gives 4.
    for (const Case& c : {Case{WD_TK_NAME, "JON", 3, "Ambiguous input: JON\n", ""},
                          Case{WD_TK_NAME, "pm", 5, "", "PM"},
                          Case{WD_TK_NAME, "JONES", 5, "", "JONES"},
                          Case{WD_TK_WORD, "X*", 3, "Input: X* does not match alternative list\n", ""},
                          Case{WD_TK_DEFAULT, ":", 4, "", ""}}) {
        std::string echo;
        EXPECT_EQ(input(box, c.kind, c.text, &echo), c.result) << c.text;
        EXPECT_EQ(messages(), c.messages) << c.text;
        if (c.result == 5) {
            EXPECT_EQ(echo, c.echo) << c.text;
        }
    }
    // A default outside the alternatives is refused when it is asked for, with a message of its
    // own.
    box->default_ = {"Q"};
    EXPECT_EQ(input(box, WD_TK_DEFAULT, ":"), WD_TTY_REJECTED);
    EXPECT_EQ(messages(), "Default value does not match alternative list\n");
    // A list where one value is taken: the message names the item.
    box->label = {"Wave Spectrum"};
    EXPECT_EQ(input(box, WD_TK_OPEN, "("), WD_TTY_REJECTED);
    EXPECT_EQ(messages(), "Wave Spectrum takes one value: give it without ( ).\n");
}

// A number typed to a list of numbers names the nearest listed value within the rounding of the
// listed text, never a listed text that it merely starts.
TEST_F(ValueTypes, ListBoxNumbersByValue) {
    WdMenuItem* box = WdMenuItemNew(dialog, WD_IT_LISTBOX, 0);
    // The real type is what switches matching from text to numbers; with names, 1.3 would be a
    // valid start of a listed text.
    WdMenuItemSetAttrib(box, WD_A_TYPE, WdAttrValue::Int(WD_FT_REAL));
    WdItemListPart(box)->alternatives = {"0.583397", "1.30900", "1.31000", "30.0", "300.0", "1.2E-03"};
    WdItemListPart(box)->prepared = 1;
    struct Case {
        int kind;
        const char* text;
        const char* echo;   // "" refused
    };
    // The tolerance is half a unit in the last digit of the listed text. For 30.0 that is 0.05, so
    // 30.04 is taken and 30.06 is not. For 1.2E-03 it is 0.00005, and 0.00123 is only 0.00003
    // away. 1.3 lies 0.009 from 1.30900, far beyond 0.000005, and is refused although the text
    // starts alike.
    for (const Case& c : {Case{WD_TK_REAL, "1.308997", "1.30900"}, Case{WD_TK_REAL, "1.309", "1.30900"},
                          Case{WD_TK_REAL, "1.3090E0", "1.30900"}, Case{WD_TK_REAL, "1.309996", "1.31000"},
                          Case{WD_TK_REAL, "0.5833974", "0.583397"}, Case{WD_TK_INTEGER, "30", "30.0"},
                          Case{WD_TK_REAL, "30.04", "30.0"}, Case{WD_TK_REAL, "0.00123", "1.2E-03"},
                          Case{WD_TK_REAL, "1.3", ""}, Case{WD_TK_INTEGER, "3", ""},
                          Case{WD_TK_REAL, "30.06", ""}, Case{WD_TK_INTEGER, "1", ""}}) {
        std::string echo;
        const int result = input(box, c.kind, c.text, &echo);
        // An empty echo column marks a row that must be refused. For the others, echo and stored
        // value must both be the listed text, not the number as typed.
        if (*c.echo) {
            EXPECT_EQ(result, WD_TTY_COMPLETE) << c.text;
            EXPECT_EQ(echo, c.echo) << c.text;
            EXPECT_EQ(value(box), WdText(c.echo)) << c.text;
        } else {
            EXPECT_EQ(result, WD_TTY_REJECTED) << c.text;
            EXPECT_EQ(messages(), "Input: " + std::string(c.text) + " does not match alternative list\n");
        }
    }
}

// After a refill a LastAsDef list box keeps a value that is still there, else takes the
// Default, else the first alternative.
TEST_F(ValueTypes, ListBoxRefillWithLastAsDef) {
    WdMenuItem* box = WdMenuItemNew(dialog, WD_IT_LISTBOX, 0);
    box->ident = {"Cases"};
    box->last_as_def = 1;
    box->default_ = {"B"};
    WdItemSetTextValue(box, std::string("C"));
    struct Step {
        std::vector<std::string> alternatives;
        const char* value;
    };
    // The steps build on each other: C survives the first refill, is missing from the second so
    // that the default B is taken, and in the third neither B nor the default is left, which gives
    // A.
    for (const Step& s : {Step{{"A", "B", "C"}, "C"}, Step{{"A", "B"}, "B"}, Step{{"A"}, "A"}}) {
        ListSource::values("Cases") = s.alternatives;
        ListSource::put("Cases");
        EXPECT_EQ(ListBoxVecAiToItem(box), 0);
        EXPECT_EQ(value(box), WdText(s.value)) << s.value;
    }
}

// ---------------------------------------------------------------- option menus, radio boxes, toggles

TEST_F(ValueTypes, ChoiceReadsTheLabelBack) {
    struct Case {
        int type;
        const char* text;
        const char* selected;
        int kind;            // of the message, 0 none
        const char* message;
    };
    // The first row shows that case and trailing blanks do not matter and that the button's own
    // label becomes the value. An unknown text selects Off, the first button, and is reported as a
    // warning by the option menu but as an error by the radio box.
    const std::vector<Case> cases = {
        {WD_IT_OPTIONMENU, "full ", "Full", 0, ""},
        {WD_IT_OPTIONMENU, "Half", "Off", kWdMsgWarning, "Half isn't a legal alternative in OptionMenu: Mode\n"},
        {WD_IT_RADIOBOX, "Half", "Off", kWdMsgError, "Half isn't a legal alternative in RadioBox: Mode\n"},
    };
    for (const Case& c : cases) {
        WdMenuItem* menu = WdMenuItemNew(dialog, c.type, 0);
        menu->label = {"Mode"};
        menu->ident = {"Mode"};
        // The two parents take different child types, so the button type follows from the type of
        // the menu.
        int button = c.type == WD_IT_OPTIONMENU ? WD_IT_OPTIONBUTTON : WD_IT_RADIOBUTTON;
        for (const char* l : {"Off", "Full"}) WdMenuItemNew(menu, button, 0)->label = {l};
        WdAiPutTxt("Mode", std::string(c.text));
        delivered().clear();
        // Goes through the item's own operation table, so the same line exercises the reader of
        // either type.
        menu->ops.ai_to_item(menu);
        EXPECT_EQ(value(menu), WdText(c.selected)) << c.text;
        if (c.kind == 0) {
            EXPECT_TRUE(delivered().empty()) << c.text;
        } else {
            // The size is asserted before element 0 is read, since indexing an empty vector would
            // be undefined.
            ASSERT_EQ(delivered().size(), 1U) << c.text;
            EXPECT_EQ(delivered()[0].kind, c.kind) << c.text;
            EXPECT_EQ(delivered()[0].text, c.message) << c.text;
        }
    }
}

TEST_F(ValueTypes, RadioBoxWithoutChoiceWritesItsDefault) {
    WdMenuItem* box = WdMenuItemNew(dialog, WD_IT_RADIOBOX, 0);
    box->ident = {"Mode"};
    for (const char* l : {"Off", "Full"}) WdMenuItemNew(box, WD_IT_RADIOBUTTON, 0)->label = {l};
    // The default is written in another case than the label. What reaches the application must be
    // the label's spelling, Full.
    box->default_ = {"FULL"};
    EXPECT_EQ(RadioBoxItemtoAi(box), 0);
    WdText t;
    EXPECT_EQ(WdAiGetTxt("Mode", t), 0);
    EXPECT_EQ(t, WdText("Full"));
    // without a matching default the first active child
    WdMenuItem* other = WdMenuItemNew(dialog, WD_IT_RADIOBOX, 0);
    other->ident = {"Other"};
    for (const char* l : {"Off", "Full"}) WdMenuItemNew(other, WD_IT_RADIOBUTTON, 0)->label = {l};
    EXPECT_EQ(RadioBoxItemtoAi(other), 0);
    EXPECT_EQ(WdAiGetTxt("Other", t), 0);
    EXPECT_EQ(t, WdText("Off"));
}

TEST_F(ValueTypes, ToggleLineModeInput) {
    WdMenuItem* toggle = WdMenuItemNew(dialog, WD_IT_TOGGLEBUTTON, 0);
    struct Case {
        int kind;
        const char* text;
        int result;
        const char* echo_or_message;
        bool on;
    };
    // OF is enough for OFF, but O fits both words and is ambiguous. All rows use the same toggle,
    // so a refused row expects the state left by the last accepted one: OFF in the fourth row is
    // why the last two expect false.
    for (const Case& c : {Case{WD_TK_NAME, "ON", 5, "ON", true}, Case{WD_TK_NAME, "OF", 5, "OFF", false},
                          Case{WD_TK_NAME, "on", 5, "ON", true}, Case{WD_TK_NAME, "OFF", 5, "OFF", false},
                          Case{WD_TK_NAME, "O", 3, "Ambiguous input: O\n", false},
                          Case{WD_TK_INTEGER, "1", 3, "Input: 1 does not match: On or Off.\n", false}}) {
        std::string echo;
        int r = input(toggle, c.kind, c.text, &echo);
        EXPECT_EQ(r, c.result) << c.text;
        // One column serves both outcomes: the full word echoed for an accepted token, or the
        // message for a refused one.
        EXPECT_EQ(r == 5 ? echo : messages(), c.echo_or_message) << c.text;
        EXPECT_EQ(WdToggleIsOn(toggle), c.on) << c.text;
    }
    // exchange: an integer both ways, and the default follows with AppDef
    toggle->ident = {"Sw"};
    toggle->app_def = 1;
    // Any integer that is not 1 would do to show that on means non-zero; 5 turns the toggle on,
    // and app_def carries ON over to the default.
    WdAiPutInt("Sw", 5);
    EXPECT_EQ(ToggleBtnAiToItem(toggle), 0);
    EXPECT_TRUE(WdToggleIsOn(toggle));
    EXPECT_EQ(toggle->default_, WdTextList{"ON"});
    EXPECT_EQ(input(toggle, WD_TK_DEFAULT, ":"), WD_TTY_COMPLETE);
    // A bad default is reported in two lines, first the default itself and then the reason it does
    // not match.
    toggle->default_ = {"O"};
    EXPECT_EQ(input(toggle, WD_TK_DEFAULT, ":"), WD_TTY_REJECTED);
    EXPECT_EQ(messages(), "Default value: O does not match: ON or OFF.\nAmbiguous input: O\n");
}

// ---------------------------------------------------------------- text edit

TEST_F(ValueTypes, TextEditLineModeInput) {
    struct Tok {
        int kind;
        const char* text;
    };
    struct Case {
        const char* name;
        bool upper;
        std::vector<Tok> tokens;
        // The lines expected after the last token, starting from one, two, three.
        WdTextList lines;
    };
    const Tok open{WD_TK_OPEN, "("}, close{WD_TK_CLOSE, ")"}, dflt{WD_TK_DEFAULT, ":"};
    // Without a parenthesis a single text ends the input and changes only the first line. Inside
    // parentheses each token stands for the next line: a text replaces it, ':' keeps it, and the
    // closing parenthesis decides where the result ends, so two texts leave two lines. A text
    // after the third ':' adds a fourth line.
    const std::vector<Case> cases = {
        {"one text replaces the first line", false, {{WD_TK_QUOTED, "x"}}, {"x", "two", "three"}},
        {"a parenthesised list replaces all", false, {open, {WD_TK_QUOTED, "a"}, {WD_TK_QUOTED, "b"}, close},
         {"a", "b"}},
        {"defaults keep every line", false, {open, dflt, dflt, dflt, close}, {"one", "two", "three"}},
        {"default opens and walks to the end", false, {dflt, dflt, dflt, dflt, dflt},
         {"one", "two", "three"}},
        {"lines appended past the end", false,
         {open, dflt, dflt, dflt, {WD_TK_NAME, "four"}, close}, {"one", "two", "three", "four"}},
        {"upper case", true, {{WD_TK_QUOTED, "abc"}}, {"ABC", "two", "three"}},
    };
    for (const Case& c : cases) {
        WdMenuItem* edit = WdMenuItemNew(dialog, WD_IT_TEXTEDIT, 0);
        edit->ident = {"Desc"};
        if (c.upper) WdMenuItemSetAttrib(edit, WD_A_UPPERCASE, WdAttrValue::Int(1));
        WdText lines[] = {std::string("one"), std::string("two"), std::string("three")};
        // The lines come in through the application exchange, so each case starts from the same
        // three lines in a new item.
        WdAiPutTvc("Desc", lines, 3);
        ASSERT_EQ(TextEditAiToItem(edit), 0);
        int last = 0;
        // An edit can take several tokens before it is complete. Only the result of the last one
        // is checked, which must end the input.
        for (const Tok& t : c.tokens) last = input(edit, t.kind, t.text);
        EXPECT_EQ(last, WD_TTY_COMPLETE) << c.name;
        EXPECT_EQ(edit->Data<WdTextEditData>()->lines, c.lines) << c.name;
    }
}

// ---------------------------------------------------------------- start-up file dialog

TEST_F(ValueTypes, StartUpDialogFileName) {
    // Before any dialog is built, the functions answer with fixed defaults, and a run returns -1.
    EXPECT_EQ(WdJnlDbsFilename(), WdText("QUILLANE"));
    EXPECT_EQ(WdJnlDbsStatus(), WdText("New"));
    EXPECT_EQ(WdJnlDbsRun(), -1);
    struct Case {
        const char* prefix;
        const char* name;
        const char* file;
    };
    // A prefix goes in front of the name, or in front of QUILLANE when no name is given. An
    // all-blank prefix adds nothing to the file name, yet the name still counts as coming from the
    // command line.
    for (const Case& c : {Case{"run1_", nullptr, "run1_QUILLANE"}, Case{"   ", nullptr, "QUILLANE"},
                          Case{nullptr, "hull", "hull"}, Case{"a/", "b", "a/b"}}) {
        // Arguments stay known until they are reset, so the prefix of one row would otherwise show
        // up in the next.
        CmdLineReset();
        if (c.prefix) SetKnownArg("PREFIX", c.prefix);
        if (c.name) SetKnownArg("NAME", c.name);
        // The arguments have to be set before this call, since building the dialog is what takes
        // them over.
        WdJnlDbsBuild(WdRootItem(), WD_IT_TARVODBS);
        EXPECT_EQ(WdJnlDbsFilename(), WdText(c.file)) << c.file;
        EXPECT_TRUE(WdJnlDbsFromCommandLine());
        EXPECT_EQ(WdJnlDbsStatus(), WdText("Old"));
    }
}

TEST_F(ValueTypes, StartUpDialogUpperCaseAndStatus) {
    WdMenuItem* d = WdJnlDbsBuild(WdRootItem(), WD_IT_TARVOJNL);
    ASSERT_NE(d, nullptr);
    WdMenuItem* name = nullptr;
    // The field is found by its label because its position among the children is not part of what
    // is tested.
    for (WdMenuItem* c = d->child; c; c = c->next)
        if (c->Label() == WdText("Name")) name = c;
    ASSERT_NE(name, nullptr);
    WdAttrValue types;
    WdMenuItemGetAttrib(name, WD_A_TYPE, types);
    // The attribute holds pairs of file pattern and description, here a single pair.
    EXPECT_EQ(types.list, (WdTextList{"*.jnl", "Journal files (*.jnl)"}));
    EXPECT_EQ(WdJnlDbsUpperCase(), 0);
    // Switching to upper case must also rewrite the file pattern of the field already built, which
    // is why the types are fetched a second time below.
    EXPECT_EQ(WdSetTarvoJnlDbsAttrib(WD_A_UPPERCASE, WdAttrValue::Int(1)), 1);
    EXPECT_EQ(WdJnlDbsUpperCase(), 1);
    WdMenuItemGetAttrib(name, WD_A_TYPE, types);
    EXPECT_EQ(types.list, (WdTextList{"*.JNL", "Journal files (*.JNL)"}));
    // The return value 0 means the attribute is not one the dialog knows; 1 means it was taken.
    EXPECT_EQ(WdSetTarvoJnlDbsAttrib(WD_A_BOUNDS, WdAttrValue{}), 0);
    EXPECT_EQ(WdSetTarvoJnlDbsAttrib(WD_A_CBKACC, WdAttrValue::Text(std::string("PCINIT"))), 1);

    // the status can be set only while the line-mode run is active
    WdJnlDbsSetStatus("New");
    EXPECT_EQ(WdJnlDbsStatus(), WdText("Old"));
    WdValueLineHooks hooks;
    // The hook runs inside WdJnlDbsRun, the only stretch in which a status can be set. Half is
    // refused with a warning and changes nothing, while new is accepted in any case and stored as
    // New. The 1 returned here is the result of the run.
    hooks.startup_dialog = [](WdMenuItem*) {
        WdJnlDbsSetStatus("Half");
        WdJnlDbsSetStatus("new");
        return 1;
    };
    WdSetValueLineHooks(hooks);
    delivered().clear();
    EXPECT_EQ(WdJnlDbsRun(), 1);
    EXPECT_EQ(WdJnlDbsStatus(), WdText("New"));
    // Exactly one message: the call made before the run was ignored silently, and only Half inside
    // the run is reported.
    ASSERT_EQ(delivered().size(), 1U);
    EXPECT_EQ(delivered()[0].kind, kWdMsgWarning);
    EXPECT_EQ(delivered()[0].text,
              "Attempt to set illegal file status usingWdJnlDbsSetStatus:Half\nSetting ignored.\n");
}

// Command-line values reach the dialog as one literal token whatever they hold.
TEST_F(ValueTypes, ArgumentLineIsOneLiteralToken) {
    struct Case {
        WdText value;
        const char* line;
    };
    // The value is put in single quotes and a quote inside it is doubled, so it's becomes 'it''s'.
    // Characters such as !, $ and a backslash pass through as they are. A missing or all-blank
    // value gives a single blank without quotes.
    for (const Case& c : {Case{std::string("run1_"), "'run1_'"}, Case{std::string("a b"), "'a b'"},
                          Case{std::string("!rm -rf x"), "'!rm -rf x'"},
                          Case{std::string("$ 2**3 $"), "'$ 2**3 $'"}, Case{std::string("it's"), "'it''s'"},
                          Case{std::string("'x' ! y"), "'''x'' ! y'"}, Case{std::string("a\\"), "'a\\'"},
                          Case{std::nullopt, " "}, Case{std::string("   "), " "}}) {
        EXPECT_EQ(WdJnlDbsArgumentLine(c.value), c.line) << c.line;
        // read back by the quoting rule, the token is the value itself
        std::string line = WdJnlDbsArgumentLine(c.value);
        if (line != " ") {
            // WdUnquote starts at pos and moves it past the closing quote. A pos equal to the
            // length of the line proves that nothing is left over that could be read as a second
            // token.
            int pos = 0;
            EXPECT_EQ(WdUnquote(line, '\'', pos), c.value) << c.line;
            EXPECT_EQ(pos, static_cast<int>(line.size())) << c.line;
        }
    }
}

// ---------------------------------------------------------------- through the menu loader

TEST_F(ValueTypes, MenuDescriptionBuildsValueItems) {
    namespace fs = std::filesystem;
    fs::path file = fs::temp_directory_path() / "valuetypes_test.men";
    // The stream is a temporary, destroyed at the end of this statement, so the file is written
    // and closed before the loader opens it.
    std::ofstream(file) << "PROG:\n"
                           "TarvoJnl ActTxt \"Initiate\" UpperCase CbkAcc PCINIT\n"
                           "DefineList \"Spectra\" Ident \"Spectra\" Type \"Name\" CbkFil FILLSPEC\n"
                           "MenuBar\n{ PullDownMenu \"Define\"\n  { RefCopy DialogBox Dlg }\n}\n"
                           "Dlg:\n{ DialogBox \"Spectrum\" ActTxt \"Def+Spc\"\n"
                           "  { Name \"Name\" Ident \"Name\" Length 8 NotFromList \"Spectra\"\n"
                           "    Real \"Hs\" Ident \"Hs\" Bounds <0: *]\n"
                           "    ListBox \"Base\" Ident \"Base\" List \"Spectra\" LastAsDef\n"
                           "    OptionMenu \"Kind\" AppDef Ident \"Kind\"\n"
                           "    { OptionButton \"Jonswap\" OptionButton \"Pierson Moskowitz\" }\n"
                           "    RadioBox \"Side\" Ident \"Side\" { RadioButton \"Port\" RadioButton \"Starboard\" }\n"
                           "    ToggleButton \"Spread\" Ident \"Spread\"\n"
                           "    TextEdit \"Notes\" Ident \"Notes\" Height 3 UpperCase\n"
                           "    FinalButtons Action (\"OK\",\"Cancel\")\n  }\n}\n";
    SetKnownArg("MENUFILE", file.string());
    // The loader may stop the program on a bad description. Throwing instead brings control back
    // here with menubar still null, and the assertion below can report it.
    SetStopHandler([](int code) { throw Stopped{code}; });
    // Static because the hook lambda captures nothing; it collects the loader's messages to be
    // shown if the load fails.
    static std::string box;
    WdMsgSetBoxHook([](int, const char*, const std::string& text, bool) { box += text; });
    testing::internal::CaptureStdout();
    WdMenuItem* menubar = nullptr;
    try {
        menubar = WdLoadMenuDescription(WdMainItem());
    } catch (const Stopped&) {
    }
    testing::internal::GetCapturedStdout();
    // File and message hook are cleaned up before the first assertion, since a failing ASSERT
    // leaves the test at once.
    fs::remove(file);
    WdMsgSetBoxHook(nullptr);
    ASSERT_NE(menubar, nullptr) << box;
    ASSERT_EQ(WdJnlDbsKind(), WD_IT_TARVOJNL);
    EXPECT_EQ(WdJnlDbsUpperCase(), 1);
    WdMenuItem* dlg = WdDialogFind("Dlg");
    ASSERT_NE(dlg, nullptr);
    std::vector<int> types;
    for (WdMenuItem* c = dlg->child; c; c = c->next) types.push_back(c->type);
    // Name and Real are two keywords of the description, but both build an input field and differ
    // only in field type. The children keep the order in which they were written.
    EXPECT_EQ(types, (std::vector<int>{WD_IT_INPUTFIELD, WD_IT_INPUTFIELD, WD_IT_LISTBOX, WD_IT_OPTIONMENU,
                                       WD_IT_RADIOBOX, WD_IT_TOGGLEBUTTON, WD_IT_TEXTEDIT,
                                       WD_IT_FINALBUTTONS}));
    WdMenuItem* hs = dlg->child->next;
    // The bound <0: *] is open at 0 and has no upper limit, so 0 itself is refused and the message
    // names only the lower side.
    EXPECT_EQ(input(hs, WD_TK_INTEGER, "0"), WD_TTY_REJECTED);
    EXPECT_EQ(messages(), "Hs: 0 is too small. It must be > 0.\n");
    ASSERT_NE(WdNamedListFind("Spectra"), nullptr);
    // The third child, the list box, states no type of its own; it takes the type Name from the
    // list Spectra it refers to.
    EXPECT_EQ(WdItemListPart(dlg->child->next->next)->field_type, WD_FT_NAME);
}

// The built-in description, Debug menu included, loads with the real item types.
TEST_F(ValueTypes, BuiltInDescriptionLoads) {
    // The application's fragments use the list and matrix items too.
    WdSelTypesRegister();
    SetStopHandler([](int code) { throw Stopped{code}; });
    testing::internal::CaptureStdout();
    WdMenuItem* menubar = nullptr;
    try {
        // No menu file is named in this test, in contrast to the one above, so the description
        // built into the program is what gets loaded.
        menubar = WdLoadMenuDescription(WdMainItem());
    } catch (const Stopped&) {
    }
    testing::internal::GetCapturedStdout();
    ASSERT_NE(menubar, nullptr);
    EXPECT_EQ(WdJnlDbsKind(), WD_IT_TARVODBS);
    EXPECT_EQ(WdJnlDbsUpperCase(), 1);
    WdMenuItem* debug = WdDialogFind("DebugCbk");
    ASSERT_NE(debug, nullptr);
    int option_menus = 0;
    // Adds the comparison as 0 or 1, which counts the option menus among the direct children of
    // the dialog only.
    for (WdMenuItem* c = debug->child; c; c = c->next) option_menus += c->type == WD_IT_OPTIONMENU;
    EXPECT_EQ(option_menus, 3);
}

}  // namespace
}  // namespace quillane
