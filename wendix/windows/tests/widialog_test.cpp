// Dialog windows over the headless window layer: a small menu description opened as a dialog,
// its geometry as window-tree dumps, the event registry and key hooks, the input field's handler
// and value reading, the browse button with scripted chooser answers, text edits and help.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/win/controls.h"
#include "platform/win/testhooks.h"
#include "support/auxlib/auxlib.h"
#include "wendix/windows/tests/widialogtest.h"
#include "wendix/windows/tests/witest.h"
#include "wendix/items/menutypes.h"
#include "wendix/items/tests/itemtests.h"
#include "wendix/items/valuetypes.h"
#include "wendix/linemode/wdmsg.h"
#include "wendix/menu/menudesc.h"
#include "wendix/model/protocol.h"
#include "wendix/model/registry.h"
#include "wendix/model/values.h"
#include "wendix/services/cmdline.h"
#include "wendix/windows/mainwin.h"
#include "wendix/windows/widialog.h"

namespace quillane {
namespace {

namespace fs = std::filesystem;
using witest::read_file;
using witest::kData;
using witest::Stopped;
using namespace win;

// What the test callback saw: its action code and the values it read.
struct Call {
    std::string action;
    std::string count;   // Count as INT, "undef" when absent
};
std::vector<Call> calls;
struct Shown {
    int kind;
    std::intptr_t owner;
    std::string text;
};
std::vector<Shown> shown;

void test_callback(std::string_view action, std::int32_t& status) {
    std::int32_t count = 0;
    const int s = WdAiGetInt("Count", count);
    calls.push_back({std::string(action), s == 0 ? std::to_string(count) : std::string("undef")});
    status = 0;
}

const char* const kMenu =
    "PROG:\n"
    "MenuBar\n{ PullDownMenu \"Test\"\n  { RefCopy DialogBox Dlg PosGlob (120, 90)\n"
    "    RefCopy DialogBox Far PosGlob (1000, 700)\n    RefCopy DialogBox Txt PosGlob (120, 90) }\n}\n"
    "Dlg:\n{ DialogBox \"Run\" ActTxt \"Tst+Run\" CbkUpd CBKT CbkHlp CBKT\n"
    "  { Label \"Settings of the run\" PosLab (1, 0.5)\n"
    "    Integer \"Count\" Ident \"Count\" PosLab (1, 3) PosInp (10, 3) HelpKey \"count\" CbkAcc CBKT\n"
    "    Filename \"Model\" Ident (\"Model\", \"Folder\") Select Type (\"OLD\", \"*.MOD\", \"Model files\")"
    " PosLab (1, 5) Width 16\n"
    "    Dirname \"Folder\" Ident \"Folder\" PosLab (1, 6.5) Width 30\n"
    "    Name \"Short\" Ident \"Short\" Length 4 PosLab (1, 8) Default \"AB\" CbkAcc CBKT\n"
    "    TextEdit \"Notes\" Ident \"Notes\" Height 3 Width 30 PosLab (1, 9.5)\n"
    "    FinalButtons CbkAcc CBKT Action (\"OK\", \"Cancel\") PosLab (1, 14)\n"
    "  }\n}\n"
    "Far:\n{ DialogBox \"Far\" { Label \"x\" PosLab (1, 1) FinalButtons Action (\"Close\") PosLab (1, 2) } }\n"
    "Txt:\n{ DialogBox \"Titled\" ActTxt \"Tst+Txt\"\n"
    "  { Text \"Title\" Ident \"Title\" Length 6 PosLab (1, 1) CbkAcc CBKT\n"
    "    FinalButtons CbkAcc CBKT Action (\"OK\", \"Cancel\") PosLab (1, 3)\n  }\n}\n";

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        testing_support::start_item_types(&WdValueTypesRegister);
        WdSetItemWindowHook(&WiItemWindowOps);
        WdCbkRegistry(WdRoutine(&test_callback), "CBKT", 1);
        std::string load_output;
        WdMenuItem* bar = witest::load_menu(kMenu, "widialog_test", load_output);
        ASSERT_NE(bar, nullptr);
        main_ = WiStart("QUILLANE", std::string("QUILLANE  7.3-03"));
        WiBuildContents();
        SetShowState(main_, kShowNormal);
        WdMsgSetDisplay([](int kind, std::intptr_t owner, const std::string& text) {
            shown.push_back({kind, owner, text});
            return WiMessageBox(kind, owner, text);
        });
        dlg_ = WdDialogFind("Dlg");
        ASSERT_NE(dlg_, nullptr);
        calls.clear();
        shown.clear();
    }
    void TearDown() override {
        ResetAll();
        WdSetItemWindowHook(nullptr);
    }
    static void ResetAll() {
        WiDialogResetForTests();
        WiMainResetForTests();
        WdMsgResetForTests();
        WdProtocolResetForTests();
        WdItemsResetForTests();
        CmdLineReset();
        ResetForTests();
    }
    WdMenuItem* Child(std::string_view label) {
        for (WdMenuItem* c = WdItemNextInDialog(dlg_); c; c = WdItemNextInDialog(c))
            if (c->Label() && *c->Label() == label) return c;
        return nullptr;
    }
    Handle Win(std::string_view label) {
        WdMenuItem* c = Child(label);
        return c ? static_cast<Handle>(c->window) : 0;
    }
    Handle Dialog() const { return static_cast<Handle>(dlg_->window); }
    // Runs the queue as the main loop does, until it is empty.
    static void Pump() {
        Message msg;
        while (Peek(msg, 0, 0, 0, true)) {
            bool taken = false;
            for (Handle w : Children(0))
                if (IsDialog(w) && IsVisible(w) && DialogOffer(w, msg)) {
                    taken = true;
                    break;
                }
            if (taken) continue;
            Translate(msg);
            Dispatch(msg);
        }
    }
    static void ExpectGolden(const std::string& actual, const std::string& name) {
        const fs::path golden = kData / name;
        if (std::getenv("QUILLANE_UPDATE_GOLDEN")) std::ofstream(golden) << actual;
        EXPECT_EQ(actual, read_file(golden)) << "golden file " << name;
    }
    static std::vector<std::string> ErrorBoxes() {
        std::vector<std::string> out;
        for (const BoxRecord& b : Boxes())
            if ((b.kind & kBoxIconMask) == kBoxIconError) out.push_back(b.text);
        return out;
    }
    Handle main_ = 0;
    WdMenuItem* dlg_ = nullptr;
};

// ---------------------------------------------------------------- geometry

TEST_F(Dialogs, GeometryBeforeAndAfterRefresh) {
    ASSERT_TRUE(dlg_->ops.create);
    dlg_->ops.create(dlg_);
    const std::string created = DumpTree(Dialog());
    dlg_->ops.refresh(dlg_);
    ExpectGolden(created + "--- refreshed\n" + DumpTree(Dialog()), "widialog_geometry.txt");

    // The Integer field of Width 20 at PosInp (10, 3): an edit at (70, 63), 146 by 21.
    EXPECT_EQ(Placement(Win("Count")), (Rect{70, 63, 216, 84}));
    // Without PosInp the edit starts 3 columns after its label: "Folder" at column 1 -> 10.
    EXPECT_EQ(Placement(Win("Folder")).left, 70);
    // The browse button: column PosInp + Width + 2, label "...", tip "Browse for file".
    WdMenuItem* browse = WiFieldBrowseButton(Child("Model"));
    ASSERT_NE(browse, nullptr);
    EXPECT_EQ(Text(static_cast<Handle>(browse->window)), "...");
    EXPECT_EQ(Placement(static_cast<Handle>(browse->window)).left, (9 + 16 + 2) * 7);
    EXPECT_EQ(browse->bitmap, (WdTextList{"FILS"}));
    EXPECT_EQ(WiFieldCompanion(Child("Model")), Child("Folder"));
    // The title follows the label; the dialog sits at PosGlob and is open.
    EXPECT_EQ(Text(Dialog()), "Run");
    EXPECT_EQ(WindowRect(Dialog()).left, 120);
    EXPECT_EQ(WiOpenDialogs(), (std::vector<WdMenuItem*>{dlg_}));
    // Fit: right and bottom are the extent plus the reserve and the margin, whatever the size before.
    const WiMetrics& m = WiScreenMetrics();
    Move(Dialog(), {120, 90, 900, 700});
    dlg_->ops.refresh(dlg_);
    EXPECT_EQ(WindowRect(Dialog()).right, WiDialogExtent().right + m.dialog_right_reserve + m.margin);
    EXPECT_EQ(WindowRect(Dialog()).bottom, WiDialogExtent().bottom + m.dialog_bottom_reserve + m.margin);
}

TEST_F(Dialogs, DialogOffTheDesktopIsMovedBackWithItsSize) {
    WdMenuItem* far = WdDialogFind("Far");
    ASSERT_NE(far, nullptr);
    WiOpenDialog(far);
    const Rect r = WindowRect(static_cast<Handle>(far->window));
    EXPECT_LE(r.right, 1024);
    EXPECT_LE(r.bottom, 768);
    EXPECT_GE(r.left, 0);
    ExpectGolden(DumpTree(static_cast<Handle>(far->window)), "widialog_far.txt");
}

TEST_F(Dialogs, CloseHidesAndReopeningReusesTheWindow) {
    WiOpenDialog(dlg_);
    const Handle w = Dialog();
    ASSERT_TRUE(IsVisible(w));
    Send(w, kClose);
    EXPECT_FALSE(IsVisible(w));
    EXPECT_TRUE(IsWindow(w));
    EXPECT_TRUE(WiOpenDialogs().empty());
    WiOpenDialog(dlg_);
    EXPECT_EQ(Dialog(), w);
    EXPECT_TRUE(IsVisible(w));
    EXPECT_EQ(WiOpenDialogs().size(), 1u);
    // the update callback ran at each opening
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].action, calls[1].action);
}

// ---------------------------------------------------------------- events

std::vector<std::pair<int, WdMenuItem*>> handled;
void record_handler(WdMenuItem* item) { handled.push_back({WiEvent().kind, item}); }
void other_handler(WdMenuItem* item) { handled.push_back({-WiEvent().kind, item}); }

TEST_F(Dialogs, RegistryTurnsNotificationsIntoKinds) {
    WiOpenDialog(dlg_);
    WdMenuItem* field = Child("Count");
    WdMenuItem combo;   // an OptionMenu's drop-down list
    combo.type = WD_IT_OPTIONMENU;
    CreateInfo ci;
    ci.class_name = "combobox";
    ci.style = kChild | kDropDownList;
    ci.parent = Dialog();
    ci.id = 77;
    combo.window = static_cast<std::intptr_t>(Create(ci));
    struct Case {
        WdMenuItem* item;
        int notification;
        int kind;   // 0: not handled
    };
    const Case cases[] = {
        {field, kNotifyEditChange, kWiEvTextChanged}, {field, kNotifyEditSetFocus, kWiEvFocusGained},
        {field, kNotifyEditKillFocus, kWiEvFocusLost}, {field, kNotifyClicked, kWiEvPushed},
        {field, kNotifySelChange, kWiEvSelChanged},    {field, kNotifyListSetFocus, kWiEvFocusGained},
        {field, kNotifyListKillFocus, kWiEvFocusLost}, {field, kNotifyDoubleClick, kWiEvDoubleClicked},
        {&combo, 5, kWiEvTextChanged},                 {&combo, kNotifyComboSelEndOk, kWiEvSelChanged},
        {&combo, kNotifyComboSetFocus, kWiEvFocusGained}, {&combo, kNotifyComboKillFocus, kWiEvFocusLost},
        {&combo, kNotifySelChange, 0},
    };
    for (const Case& c : cases) {
        // bind every kind of the control to the recorder (replacing the field's own handlers)
        for (int k = kWiEvPushed; k <= kWiEvDraw; ++k) WiBindEvent(Dialog(), c.item, k, &record_handler);
        handled.clear();
        const std::intptr_t r = Send(Dialog(), kCommand, CommandParam(IdOf(static_cast<Handle>(c.item->window)), c.notification),
                                     c.item->window);
        SCOPED_TRACE("notification " + std::to_string(c.notification) + " kind " + std::to_string(c.kind));
        if (c.kind == 0) {
            EXPECT_TRUE(handled.empty());
            continue;
        }
        ASSERT_EQ(handled.size(), 1u);
        EXPECT_EQ(handled[0].first, c.kind);
        EXPECT_EQ(handled[0].second, c.item);
        EXPECT_EQ(r, 1);
    }
    // a command from another control with the same notification is not the field's
    handled.clear();
    Send(Dialog(), kCommand, CommandParam(1, kNotifyEditChange), static_cast<std::intptr_t>(Win("Short")));
    EXPECT_TRUE(handled.empty());
    for (int k = kWiEvPushed; k <= kWiEvDraw; ++k) WiBindEvent(Dialog(), &combo, k, nullptr);
}

TEST_F(Dialogs, BindReplaceRemove) {
    WiOpenDialog(dlg_);
    WdMenuItem* field = Child("Short");
    const auto before = WiBindingsOf(Dialog()).size();
    WiBindEvent(Dialog(), field, kWiEvDraw, &record_handler);
    WiBindEvent(Dialog(), field, kWiEvDraw, &other_handler);
    ASSERT_EQ(WiBindingsOf(Dialog()).size(), before + 1);
    EXPECT_EQ(WiBindingsOf(Dialog()).back().handler, &other_handler);
    WiBindEvent(Dialog(), field, kWiEvDraw, nullptr);
    WiBindEvent(Dialog(), field, kWiEvDraw, nullptr);   // removing what is not there does nothing
    EXPECT_EQ(WiBindingsOf(Dialog()).size(), before);
    // creating the controls again binds nothing twice
    field->ops.create(field);
    EXPECT_EQ(WiBindingsOf(Dialog()).size(), before);
}

TEST_F(Dialogs, KeyHooksPassReturnAndF1UpToTheDialog) {
    WiOpenDialog(dlg_);
    WdMenuItem* field = Child("Count");
    WiBindEvent(Dialog(), field, kWiEvReturn, &record_handler);
    WiBindEvent(Dialog(), field, kWiEvHelpKey, &record_handler);
    SetFocus(Win("Count"));
    handled.clear();
    struct Case {
        int key;
        int kind;
    };
    for (const Case& c : {Case{kKeyF1, kWiEvHelpKey}, Case{kKeyReturn, kWiEvReturn}, Case{'A', 0}}) {
        handled.clear();
        InjectKeyUp(c.key);
        Pump();
        if (c.kind == 0) {
            EXPECT_TRUE(handled.empty()) << c.key;
        } else {
            ASSERT_EQ(handled.size(), 1u) << c.key;
            EXPECT_EQ(handled[0].first, c.kind);
        }
    }
    // the text edit passes F1 only
    WdMenuItem* notes = Child("Notes");
    WiBindEvent(Dialog(), notes, kWiEvReturn, &record_handler);
    SetFocus(static_cast<Handle>(notes->window));
    handled.clear();
    InjectKeyUp(kKeyReturn);
    Pump();
    EXPECT_TRUE(handled.empty());
}

TEST_F(Dialogs, DefaultButtonOffWhileAFieldOwnsReturn) {
    WiOpenDialog(dlg_);
    WdMenuItem* fb = Child("  OK  ");
    ASSERT_NE(fb, nullptr);
    const int ok_id = IdOf(static_cast<Handle>(fb->window));
    EXPECT_EQ(DefaultId(Dialog()), ok_id);
    WiSetDefaultOff(Child("Count"));
    EXPECT_EQ(DefaultId(Dialog()), 0);
    WiSetDefaultOn(Child("Count"));
    EXPECT_EQ(DefaultId(Dialog()), ok_id);
    // the final buttons' row: 0.2 rows below PosLab, the next place label length + 6 columns on
    EXPECT_FLOAT_EQ(fb->pos_lab->y, 14.2F);
    EXPECT_FLOAT_EQ(fb->next->pos_lab->x, 1.0F + 6 + 6);
}

// ---------------------------------------------------------------- the input field

TEST_F(Dialogs, ScriptedRunRefusesThenAccepts) {
    WiOpenDialog(dlg_);
    calls.clear();
    SetFocus(Win("Count"));
    InjectText("2.5");
    InjectKey(kKeyReturn);
    Pump();
    const auto errors = ErrorBoxes();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front(), "Count: 2.5 is not a whole number.\n");
    for (const Call& c : calls) EXPECT_EQ(c.action.find("+Acc"), std::string::npos) << c.action;
    EXPECT_EQ(Focus(), Win("Count"));
    // correct it and accept
    EditSetSel(Win("Count"), 0, -1);
    InjectText("7");
    InjectKey(kKeyReturn);
    Pump();
    ASSERT_FALSE(calls.empty());
    bool accepted = false;
    for (const Call& c : calls)
        if (c.action.find("+Acc") != std::string::npos) {
            accepted = true;
            EXPECT_EQ(c.count, "7");
        }
    EXPECT_TRUE(accepted);
    // OK closes the dialog
    EXPECT_FALSE(IsVisible(Dialog()));
}

TEST_F(Dialogs, EscapeIsTheCancelButtonOrTheClose) {
    // a dialog with a Cancel button (Escape from a field presses it) and one without (closed)
    for (const char* name : {"Dlg", "Far"}) {
        WdMenuItem* d = WdDialogFind(name);
        ASSERT_NE(d, nullptr);
        WiOpenDialog(d);
        const Handle w = static_cast<Handle>(d->window);
        ASSERT_TRUE(IsVisible(w));
        if (d == dlg_) SetFocus(Win("Count"));
        InjectKey(kKeyEscape);
        Pump();
        EXPECT_FALSE(IsVisible(w)) << name;
        EXPECT_TRUE(WiOpenDialogs().empty()) << name;
    }
}

int topics = 0;
int show_topic(WdMenuItem*) {
    WdMsgQueue("TOPIC count\n");
    WdMsgFlush(kWdMsgHelp, 0);
    ++topics;
    return 0;
}

TEST_F(Dialogs, F1ShowsTheFieldHelpAfterTheTopic) {
    WdGetProtocolHooks().help_show_topics = &show_topic;
    WiOpenDialog(dlg_);
    shown.clear();
    SetFocus(Win("Count"));
    InjectKey(kKeyF1);
    Pump();
    WdGetProtocolHooks().help_show_topics = nullptr;
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "TOPIC count\n");
    const Shown& help = shown.back();
    EXPECT_EQ(help.kind, kWdMsgHelp);
    EXPECT_EQ(help.owner, Child("Count")->window);
    EXPECT_NE(help.text.find("Input of a whole number"), std::string::npos) << help.text;
    const std::string tail =
        "\nClick on the field to activate it, or navigate through the dialog box\n"
        "using the UpArrow, DownArrow, Tab and ShiftTab. When inside the field,\n"
        "edit the field using the keyboard and/or the mouse. \n"
        "If you type <Return>, you will activate the default pushbutton.\n";
    ASSERT_GE(help.text.size(), tail.size());
    EXPECT_EQ(help.text.substr(help.text.size() - tail.size()), tail);
}

TEST_F(Dialogs, CheckAfterEditEdgeCases) {
    struct Case {
        const char* field;
        const char* before;  // text and value before typing
        const char* typed;   // "\b" deletes
        int key;             // kKeyReturn, or kKeyTab to leave
        bool box;
        bool activated;      // the field's accept callback ran
        int rejected;        // -1: not looked at (the next field's focus clears the mark)
    };
    const Case cases[] = {
        {"Count", "12", "3\b", kKeyTab, false, true, 0},      // typed and deleted: still a change
        {"Count", "", "5\b", kKeyTab, false, false, -1},      // leaving the empty field: no box
        {"Count", "", "5\b", kKeyReturn, true, false, 1},     // Return in it: a box
        {"Count", "", "2.5", kKeyReturn, true, false, 1},
        {"Short", "", "ABCDEFG", kKeyTab, true, true, 0},     // too long: reported, kept, activated
        {"Short", "", "_x", kKeyReturn, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " '" + c.typed + "'");
        WiOpenDialog(dlg_);
        WiSetDefaultOff(Child(c.field));   // Return goes to the field alone
        SetText(Win("Count"), "1");         // the other fields hold valid texts
        SetText(Win("Short"), "AB");
        Child(c.field)->Data<WdInputFieldData>()->value =
            *c.before ? WdText(c.before) : WdText();
        SetText(Win(c.field), c.before);
        SetFocus(Win(c.field));
        Pump();
        ClearBoxes();
        calls.clear();
        WdProtocol().value_rejected = false;
        for (const char* p = c.typed; *p; ++p) {
            if (*p == '\b') {
                InjectKey(kKeyBack);
            } else {
                InjectText(std::string(1, *p));
            }
        }
        InjectKey(c.key);
        Pump();
        EXPECT_EQ(!Boxes().empty(), c.box);
        EXPECT_EQ(!calls.empty(), c.activated);
        if (c.rejected >= 0) {
            EXPECT_EQ(WdProtocol().value_rejected, c.rejected == 1);
        }
        EXPECT_FALSE(WiFieldChanged(Child(c.field)));
        // the too-long text was kept, cut to the limit its report names
        if (c.activated && std::string(c.field) == "Short") {
            EXPECT_EQ(Child("Short")->Data<WdInputFieldData>()->value, WdText("ABCD"));
        }
    }
}

// A text longer than its field takes is refused with a box that says the limit: at Return, and
// when OK reads the dialog's values; the field keeps the focus.
TEST_F(Dialogs, TextOverItsLimitSaysWhy) {
    WdMenuItem* txt = WdDialogFind("Txt");
    ASSERT_NE(txt, nullptr);
    WiOpenDialog(txt);
    WdMenuItem* title = WdItemNextInDialog(txt);
    ASSERT_TRUE(title && title->Label() == WdText("Title"));
    const Handle edit = static_cast<Handle>(title->window);
    const std::string why = "Title: the text has 9 characters; at most 6 are taken.\n";
    WiSetDefaultOff(title);   // Return goes to the field alone
    SetFocus(edit);
    Pump();
    ClearBoxes();
    calls.clear();
    InjectText("abcdefghi");
    InjectKey(kKeyReturn);
    Pump();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, why);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(WdProtocol().value_rejected);
    // OK: the values read strictly
    ClearBoxes();
    WdProtocol().strict_reading = true;
    title->ops.read_value(title);
    WdProtocol().strict_reading = false;
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, why);
    EXPECT_EQ(title->Data<WdInputFieldData>()->value, std::nullopt);
    EXPECT_EQ(Focus(), edit);
}

TEST_F(Dialogs, ReadValueOutsideAnAcceptDropsQuietly) {
    WiOpenDialog(dlg_);
    WdMenuItem* count = Child("Count");
    struct Case {
        const char* text;
        WdText value;
    };
    for (const Case& c : {Case{"2.5", std::nullopt}, Case{" 42 ", std::string("42")}, Case{"", std::nullopt},
                          Case{"9\r\n", std::string("9")}}) {
        SetText(Win("Count"), c.text);
        ClearBoxes();
        count->ops.read_value(count);
        EXPECT_EQ(count->Data<WdInputFieldData>()->value, c.value) << c.text;
        EXPECT_TRUE(Boxes().empty()) << c.text;
    }
    // a file field's empty text is an empty value
    WdMenuItem* model = Child("Model");
    SetText(Win("Model"), "");
    model->ops.read_value(model);
    EXPECT_EQ(model->Data<WdInputFieldData>()->value, WdText(""));
}

// ---------------------------------------------------------------- browse

TEST_F(Dialogs, BrowseWithScriptedAnswers) {
    WiOpenDialog(dlg_);
    WdMenuItem* model = Child("Model");
    WdMenuItem* browse = WiFieldBrowseButton(model);
    ASSERT_NE(browse, nullptr);
    const std::string here = fs::current_path().string();
    struct Case {
        Answer answer;
        const char* folder;   // the companion's text after
        const char* name;     // the field's text after
    };
    const Case cases[] = {
        {{kIdOk, here + "/run.MOD"}, "", "run.MOD"},
        {{kIdOk, "/data/ships/hull.MOD"}, "/data/ships/", "hull.MOD"},
        {{kIdOk, "/data/ships/hull."}, "/data/ships/", "hull"},
        {{kIdCancel, ""}, "/data/ships/", "hull"},   // cancelled: nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.text);
        PushAnswer(c.answer);
        ClickButton(static_cast<Handle>(browse->window));
        Pump();
        EXPECT_EQ(Text(Win("Folder")), c.folder);
        EXPECT_EQ(Text(Win("Model")), c.name);
        EXPECT_EQ(PendingAnswers(), 0u);
    }
}

TEST_F(Dialogs, BrowseWithoutCompanionTakesTheWholeAnswer) {
    WiOpenDialog(dlg_);
    WdMenuItem* model = Child("Model");
    model->ident = {"Model", "NoSuchField"};   // a companion Ident that names no field
    Destroy(static_cast<Handle>(model->window));
    model->window = 0;
    model->ops.create(model);
    EXPECT_EQ(WiFieldCompanion(model), nullptr);
    PushAnswer({kIdOk, "/data/ships/hull.MOD"});
    WiBrowse(WiFieldBrowseButton(model));
    EXPECT_EQ(Text(static_cast<Handle>(model->window)), "/data/ships/hull.MOD");
}

// ---------------------------------------------------------------- text edits

TEST_F(Dialogs, TextEditReadValue) {
    WiOpenDialog(dlg_);
    WdMenuItem* notes = Child("Notes");
    auto* d = notes->Data<WdTextEditData>();
    struct Case {
        const char* text;
        WdTextList lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\n", {"a", ""}},            // a text ending with a line break: an empty last entry
        {"a\r\n\r\nc", {"a", "", "c"}},
        {"a\rb\nc", {"a", "b"}},         // CR and LF each end a line; parts past the edit's count go
    };
    for (const Case& c : cases) {
        SetText(static_cast<Handle>(notes->window), c.text);
        notes->ops.read_value(notes);
        EXPECT_EQ(d->lines, c.lines) << c.text;
    }
    d->lines = {"one", "two"};
    notes->ops.show_value(notes);
    EXPECT_EQ(Text(static_cast<Handle>(notes->window)), "one\r\ntwo\r\n");
}

}  // namespace
}  // namespace quillane
