// The window routines of the front end over the headless window layer.
#include <gtest/gtest.h>

#include <functional>

#include "platform/win/controls.h"
#include "platform/win/testhooks.h"
#include "wendix/windows/wiroutines.h"

namespace quillane {
namespace {

using namespace win;

// Checks the window front end's wrappers for lists, combos, edits, buttons, fonts, rectangles,
// choosers and bitmaps against a headless window layer, so no screen is needed. The layer's state
// is global, which is why the tests reset it before they build windows and again at the end. The
// first group shares a fixture with one visible top window and hangs its controls under it; the
// chooser and bitmap tests make their own windows. Input comes from answers pushed beforehand,
// from window scripts or from posted messages, and must be set up before the call that uses it up.
class WiRoutinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetForTests();
        CreateInfo ci;
        ci.class_name = "static";
        ci.style = kOverlappedWindow | kVisible;
        ci.rect = {0, 0, 500, 400};
        top = Create(ci);
    }
    void TearDown() override { ResetForTests(); }
    // Callers pass just the style bits special to the control, since child and visible are added
    // here. The default height of 130 holds ten lines of 13 pixels, so a test that depends on the
    // page size must keep the two in step.
    Handle Child(const char* cls, std::uint32_t style, Rect r = {0, 0, 100, 130}, int id = 5) {
        CreateInfo ci;
        ci.class_name = cls;
        ci.style = style | kChild | kVisible;
        ci.rect = r;
        ci.parent = top;
        ci.id = id;
        return Create(ci);
    }
    Handle top = 0;
};

// Puts the whole list state into one string, so that one comparison also catches side effects on
// the marks, the current line or the scroll position. A star marks a selected line. An empty line
// shows as nothing between commas, so "c,d," is three lines, the last one empty.
std::string Lines(Handle l) {
    std::string s;
    for (int i = 0; i < ListCount(l); ++i) s += (i ? "," : "") + ListText(l, i) + (ListIsSelected(l, i) ? "*" : "");
    return s + " cur=" + std::to_string(ListCurrent(l)) + " top=" + std::to_string(ListTop(l));
}

TEST_F(WiRoutinesTest, ListAndButtonWrappers) {
    Handle l = Child("listbox", kExtendedSel);   // 10 lines a page
    Handle b = Child("button", kCheckBox, {0, 200, 50, 220}, 6);
    struct Case {
        const char* name;
        std::function<void()> act;
        std::string expected;
    };
    std::vector<Case> cases = {
        {"add; none adds nothing", [&] { WiLbAdd(l, "a"); WiLbAdd(l, std::nullopt); WiLbAdd(l, "b"); WiLbAdd(l, "c"); }, "a,b,c cur=-1 top=0"},
        {"insert beyond the count appends", [&] { WiLbInsert(l, 7, "d"); }, "a,b,c,d cur=-1 top=0"},
        {"insert with a negative index appends", [&] { WiLbInsert(l, -1, ""); }, "a,b,c,d, cur=-1 top=0"},
        {"insert at an index", [&] { WiLbInsert(l, 1, "x"); }, "a,x,b,c,d, cur=-1 top=0"},
        {"replace", [&] { WiLbReplace(l, 1, "y"); }, "a,y,b,c,d, cur=-1 top=0"},
        {"select", [&] { WiLbSetSel(l, 1, 2); WiLbSetSel(l, 1, 4); WiLbSetSel(l, 0, 4); WiLbSetSel(l, 7, 3); }, "a,y,b*,c*,d, cur=-1 top=0"},
        {"current", [&] { WiLbSetCur(l, 4); }, "a,y,b*,c*,d, cur=4 top=0"},
        {"select text is case-blind and exact", [&] { WiLbSelectText(l, "Y"); }, "a,y,b*,c*,d, cur=1 top=0"},
        {"a blank text selects no line", [&] { WiLbSelectText(l, "  "); }, "a,y,b*,c*,d, cur=-1 top=0"},
        {"delete", [&] { EXPECT_EQ(WiLbDelete(l, 0), 5); EXPECT_EQ(WiLbDelete(l, 9), -1); }, "y,b*,c*,d, cur=-1 top=0"},
        {"replace in a one-line list", [&] { WiLbReset(l); WiLbAdd(l, "q"); WiLbReplace(l, 0, "r"); }, "r cur=-1 top=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(Lines(l), c.expected);
    }
    WiLbReset(l);
    // An empty text adds a line, unlike std::nullopt, which adds none.
    for (const char* t : {"a", "", "c"}) WiLbAdd(l, t);
    WiLbSetSel(l, 1, 1);
    WiLbSetSel(l, 1, 2);
    int n = -1;
    // A selected empty line comes back here as an empty string and counts towards n, whereas
    // WiLbGetText answers none for the same line.
    EXPECT_EQ(WiLbGetSelTexts(l, n), (std::vector<std::string>{"", "c"}));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(WiLbNextSel(l, 0), 1);
    EXPECT_EQ(WiLbNextSel(l, 2), 2);
    EXPECT_EQ(WiLbNextSel(l, 3), -1);
    EXPECT_EQ(WiLbIsSel(l, 1), 1);
    EXPECT_EQ(WiLbSelCount(l), 2);
    EXPECT_EQ(WiLbGetText(l, 0), WdText("a"));
    EXPECT_EQ(WiLbGetText(l, 1), std::nullopt);    // an empty line gives none
    EXPECT_EQ(WiLbGetText(l, -1), std::nullopt);
    EXPECT_EQ(WiLbGetText(l, 3), std::nullopt);
    // a missing window does nothing
    EXPECT_EQ(WiLbCount(9999), 0);
    EXPECT_EQ(WiLbGetCur(9999), -1);
    // The window exists but is a button, so the list call fails as it does for a bad index.
    EXPECT_EQ(WiLbDelete(b, 0), -1);
    // Any nonzero state checks the box and reads back as 1, so the 5 is not kept.
    WiBtnSetCheck(b, 5);
    EXPECT_EQ(WiBtnGetCheck(b), 1);
    WiBtnSetCheck(b, 0);
    EXPECT_EQ(WiBtnGetCheck(b), 0);
}

TEST_F(WiRoutinesTest, ShowRangeKeepsTheLastPageFull) {
    Handle l = Child("listbox", 0);
    for (int i = 0; i < 20; ++i) WiLbAdd(l, std::to_string(i));
    struct Case { int count, index, top; };
    // The top line is held to the number of lines less the count: with 20 lines and a count of 5
    // the limit is 15, so index 16 gives 15. The count passed in sets this limit, not the ten
    // lines the window can hold. A count of 25 exceeds the list and gives 0. The list keeps its
    // scroll position between cases, so the last two start from 0 and show that nothing scrolls.
    for (Case c : std::vector<Case>{{5, 3, 3}, {5, 15, 15}, {5, 16, 15}, {25, 2, 0}, {0, 4, 0}, {5, -1, 0}}) {
        SCOPED_TRACE(std::to_string(c.count) + " " + std::to_string(c.index));
        WiLbShowRange(l, c.count, c.index);
        EXPECT_EQ(ListTop(l), c.top);
    }
}

TEST_F(WiRoutinesTest, ComboWrappers) {
    Handle c = Child("combobox", kDropDownList);
    WiCbAdd(c, "one");
    WiCbAdd(c, std::nullopt);
    WiCbAdd(c, "two");
    // Two lines, not three, because the std::nullopt in between added nothing.
    EXPECT_EQ(WiCbCount(c), 2);
    EXPECT_EQ(WiCbGetCur(c), -1);
    WiCbSetCur(c, 1);
    EXPECT_EQ(WiCbGetCur(c), 1);
    EXPECT_EQ(Text(c), "two");
    WiCbReset(c);
    EXPECT_EQ(WiCbCount(c), 0);
    EXPECT_EQ(WiCbCount(0), 0);
}

TEST_F(WiRoutinesTest, EditAppend) {
    Handle e = Child("edit", kMultiLine | kReadOnly, {0, 0, 200, 39});   // 3 visible lines
    WiEditAppend(e, "a\nb", 0);
    // A bare line feed becomes a carriage return and line feed. The next append mixes both forms
    // and shows that an existing pair is not doubled. A limit of 0 means that nothing is trimmed.
    EXPECT_EQ(Text(e), "a\r\nb");
    WiEditAppend(e, "\nc\r\nd\ne\n", 0);
    EXPECT_EQ(Text(e), "a\r\nb\r\nc\r\nd\r\ne\r\n");
    EXPECT_EQ(WiEditLineCount(e), 6);
    EXPECT_EQ(EditFirstVisibleLine(e), 3);
    // trimming: the old text is cut at a line end past its middle
    WiEditAppend(e, "f", 15);
    // The old text has 15 characters, and one more would pass the limit of 15. The first line feed
    // past the middle, 7, is at index 8, so the cut leaves "d" and "e" with their line ends, 6
    // characters, and the new text makes 7.
    EXPECT_EQ(Text(e), "d\r\ne\r\nf");
    // a text alone at the limit replaces everything
    WiEditAppend(e, "0123456789", 10);
    EXPECT_EQ(Text(e), "0123456789");
    EXPECT_EQ(WiEditGetText(e), WdText("0123456789"));
    EXPECT_EQ(WiEditGetSel(e), std::nullopt);
    EditSetSel(e, 2, 5);
    // The end of the selection is exclusive: 2 to 5 covers the characters at 2, 3 and 4.
    EXPECT_EQ(WiEditGetSel(e), WdText("234"));
    SetText(e, "");
    EXPECT_EQ(WiEditGetText(e), std::nullopt);
    WiEditAppend(9999, "x", 0);
    WiEditAppend(e, std::nullopt, 0);
    EXPECT_EQ(Text(e), "");
}

TEST_F(WiRoutinesTest, EditAppendCutsAsOftenAsNeeded) {
    Handle e = Child("edit", kMultiLine);
    std::string old;
    for (int i = 0; i < 10; ++i) old += "line" + std::to_string(i) + "\r\n";   // 10 lines of 7
    SetText(e, old);
    std::string add(40, 'n');
    // 70 + 40 > 60: one cut at the middle (line 5 on) leaves 35 + 40, too much; a second cut
    // leaves line7 to line9, 21 + 40 > 60 still; a third leaves line9: 7 + 40
    WiEditAppend(e, add, 60);
    // The result has 7 + 40 = 47 characters. Keeping line8 too would have made 54, still within
    // 60, but repeated cutting near the middle can drop more than the limit demands.
    EXPECT_EQ(Text(e), "line9\r\n" + add);
    // no line feed past the middle: cut at the middle
    SetText(e, std::string(30, 'x'));
    WiEditAppend(e, "yy", 31);
    // 30 + 2 passes the limit of 31, so the first 15 characters go and the last 15 stay, even
    // though that splits a line.
    EXPECT_EQ(Text(e), std::string(15, 'x') + "yy");
    // the window of a hidden frame is shown
    Show(top, false);
    WiEditAppend(e, "z", 0);
    EXPECT_TRUE(IsVisible(top));
}

TEST_F(WiRoutinesTest, FontsAndMeasures) {
    Handle e = Child("edit", 0);
    WiSetFixedFont(e, 'C');
    FontId courier = FontOf(e);
    EXPECT_EQ(FontSpecOf(courier), (FontSpec{"Courier New", -11, 400, false, true}));
    WiSetVarFont(e, 'V');
    EXPECT_EQ(FontSpecOf(FontOf(e)), (FontSpec{"MS Sans Serif", -11, 400, false, false}));
    WiSetFixedFont(e, 'C');
    // The variable font was set in between, so the equal id shows that the earlier font was found
    // again rather than left in place.
    EXPECT_EQ(FontOf(e), courier);   // made once
    WiSetFixedFont(e, 'S');
    EXPECT_EQ(FontOf(e), kSystemFixedFont);
    WiSetVarFont(e, 'A');
    EXPECT_EQ(FontOf(e), kAnsiVarFont);
    WiSetVarFont(e, 'Q');
    // The window already had this font from 'A', so the check holds whether an unknown letter sets
    // it or changes nothing.
    EXPECT_EQ(FontOf(e), kAnsiVarFont);
    // a tall desktop at 120 dots per inch: Courier 7 points, Sans 9 points
    SetScreen({1600, 1200, 339, 254, 24});
    WiSetFixedFont(e, 'C');
    // Heights are points times dots per inch over 72, rounded, and negative by the Windows
    // convention for character height: 7 * 120 / 72 = 11.67 gives -12, and 9 * 120 / 72 gives -15.
    // The Courier font made before the screen changed had -11, so it must not be reused here.
    EXPECT_EQ(FontSpecOf(FontOf(e)).height, -12);
    WiSetVarFont(e, 'V');
    EXPECT_EQ(FontSpecOf(FontOf(e)).height, -15);
    int w = 0, h = 0;
    WiCharSize(e, w, h);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 13);
    // Three characters of width 7 make 21.
    EXPECT_EQ(WiTextWidth(e, "abc"), 21);
    EXPECT_EQ(WiTextWidth(e, std::nullopt), 0);
    WiCharSize(9999, w, h);
    // The width was 7 before the call, so a missing window must write zero and not leave the old
    // value.
    EXPECT_EQ(w, 0);
}

TEST_F(WiRoutinesTest, RectanglesAndDesktop) {
    struct Case { Rect in, out; };
    for (Case c : std::vector<Case>{{{1000, 700, 1100, 800}, {924, 668, 1024, 768}},
                                     {{-10, -5, 90, 95}, {0, 0, 100, 100}},
                                     {{0, 0, 2000, 100}, {0, 0, 2000, 100}},   // too wide: the left edge wins
                                     {{10, 10, 20, 20}, {10, 10, 20, 20}}}) {
        Rect r = c.in;
        // The rectangle is shifted, not resized. On the 1024 by 768 desktop the first case sticks
        // out by 76 and 32 and moves back by that much.
        WiKeepOnDesktop(r);
        EXPECT_EQ(r, c.out);
    }
    Rect r{5, 5, 15, 25};
    WiMoveRect(r, 100, 200);
    EXPECT_EQ(r, (Rect{100, 200, 110, 220}));
    WiCenterRect(r, {0, 0, 101, 51});
    // The size of 10 by 20 is kept and halves are dropped: (101 - 10) / 2 gives 45 and (51 - 20) /
    // 2 gives 15.
    EXPECT_EQ(r, (Rect{45, 15, 55, 35}));
    EXPECT_EQ(WiDesktopRect(), (Rect{0, 0, 1024, 768}));
    Handle b = Child("button", 0);
    EXPECT_FALSE(WiButtonPressed(b));
    InjectClick(b);
    EXPECT_TRUE(WiButtonPressed(b));
    EXPECT_TRUE(WiButtonPressed(b));   // looked at, not taken
    EXPECT_FALSE(WiButtonPressed(9999));
}

TEST_F(WiRoutinesTest, DefaultButtonAndTips) {
    DialogInfo info;
    info.title = "d";
    info.rect = {0, 0, 200, 100};
    Handle d = CreateDialog(top, info, nullptr, 0);
    CreateInfo ci;
    ci.class_name = "button";
    ci.style = kChild | kVisible;
    ci.parent = d;
    ci.id = kIdOk;
    Handle ok = Create(ci);
    ci.id = 77;
    Handle other = Create(ci);
    WiSetDefButton(d, ok);
    // The answer is the button's id, not its window handle.
    EXPECT_EQ(WiGetDefButton(d), kIdOk);
    WiSetDefButton(d, other);
    EXPECT_EQ(WiGetDefButton(d), 77);
    EXPECT_TRUE(StyleOf(other) & kDefPushButton);
    // Making another button the default must also take the style off the former one, or the dialog
    // would show two defaults.
    EXPECT_FALSE(StyleOf(ok) & kDefPushButton);
    Handle tip = WiTipCreate(0, d, 1, 0);
    WiTipAdd(tip, d, ok, "Accept", 0);
    WiTipAdd(tip, d, other, "Other", 1);
    WiTipAdd(tip, d, 9999, "x", 0);
    // The tool for the missing window 9999 was not added, which leaves two.
    EXPECT_EQ(TipToolCount(tip), 2);
    EXPECT_TRUE(TipShow(tip, other));
    EXPECT_EQ(Text(tip), "Other");
    WiSetInstance(42);
    EXPECT_EQ(WiInstance(), 42);
}

}  // namespace
}  // namespace quillane

namespace quillane {
namespace {

TEST(WiChoosers, PositionsTrailingSlashAndFilters) {
    win::ResetForTests();
    int name_pos = -1, ext_pos = -1;
    win::PushAnswer({win::kIdOk, "/data/runs/case.jnl"});
    EXPECT_EQ(WiChooseFile(0, "Open", "J|*.jnl", "/data", "", "jnl", 1, 0, name_pos, ext_pos), WdText("/data/runs/case.jnl"));
    // The position is that of the last slash, index 10, not of the first letter of the name; the
    // extension's position is that of its dot, index 15.
    EXPECT_EQ(name_pos, 10);
    EXPECT_EQ(ext_pos, 15);
    win::PushAnswer({win::kIdOk, "/data.d/runs"});
    WiChooseFile(0, "Open", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0, 0, name_pos, ext_pos);
    EXPECT_EQ(name_pos, 7);
    EXPECT_EQ(ext_pos, 0);   // a dot in a folder name is no extension
    win::PushAnswer({win::kIdCancel, ""});
    EXPECT_EQ(WiChooseFile(0, "Open", "J|*.jnl", "", "", "", 0, 0, name_pos, ext_pos), std::nullopt);
    // Cancel also sets the position back to 0, so the 7 from the call before does not linger.
    EXPECT_EQ(name_pos, 0);
    win::PushAnswer({win::kIdOk, "/data/runs"});
    // A chosen folder gets a trailing slash, and a cancelled choice gives an empty string where
    // the file chooser gives none.
    EXPECT_EQ(WiChooseFolder(0, "Pick", "/data"), "/data/runs/");
    win::PushAnswer({win::kIdCancel, ""});
    EXPECT_EQ(WiChooseFolder(0, "Pick", "/data"), "");
    // a description without pattern is dropped: the filter list has one entry only
    win::CreateInfo ci;
    ci.class_name = "static";
    ci.style = win::kOverlappedWindow | win::kVisible;
    win::Handle main = win::Create(ci);
    win::LoadScriptText("select \"Open\"/#204 1\nkey escape\n");
    EXPECT_EQ(WiChooseFile(main, "Open", "Journal file (*.JNL)|*.jnl|Broken|", "/", "", "", 0, 0, name_pos, ext_pos),
              std::nullopt);
    ASSERT_EQ(win::ScriptReports().size(), 1u);
    EXPECT_NE(win::ScriptReports()[0].find("no line 1"), std::string::npos);
    win::ResetForTests();
}

// The chooser's fonts, read while its "File not found" box is up over it.
std::vector<std::pair<std::string, win::FontId>> chooser_fonts;
// Stands in for the message box while the chooser, its owner, is still open, which is when the
// fonts can be read. Answering OK closes the box and lets the script go on to its Escape.
int RecordChooserFonts(win::Handle owner, std::string_view, std::string_view, unsigned) {
    chooser_fonts.emplace_back("#dialog", win::FontOf(owner));
    for (win::Handle c : win::Children(owner)) chooser_fonts.emplace_back(win::ClassName(c), win::FontOf(c));
    return win::kIdOk;
}

TEST(WiChoosers, ChoosersUseTheDialogFont) {
    win::ResetForTests();
    const win::FontId dialog_font = WiDialogFont();
    EXPECT_EQ(win::FontSpecOf(dialog_font).face, "MS Sans Serif");
    win::CreateInfo ci;
    ci.class_name = "static";
    ci.style = win::kOverlappedWindow | win::kVisible;
    win::Handle main = win::Create(ci);
    win::BoxPresenter previous = win::SetBoxPresenter(&RecordChooserFonts);
    for (bool folders : {false, true}) {
        SCOPED_TRACE(folders ? "folder chooser" : "file chooser");
        // The record is global, so without this the folder pass would also count the file
        // chooser's windows.
        chooser_fonts.clear();
        int name_pos = 0, ext_pos = 0;
        if (folders) {
            win::LoadScriptText("type /no/such/folder\nkey return\nkey escape\n");
            EXPECT_EQ(WiChooseFolder(main, "Pick", "/"), "");
        } else {
            win::LoadScriptText("type nothere.jnl\nkey return\nkey escape\n");
            EXPECT_EQ(WiChooseFile(main, "Open", "J|*.jnl", "/", "", "", 1, 0, name_pos, ext_pos), std::nullopt);
        }
        // the dialog, its labels, fields, list, filter and buttons
        ASSERT_GE(chooser_fonts.size(), folders ? 7u : 9u);
        // The size check before this loop matters, because an empty record would let the loop pass
        // without comparing anything.
        for (const auto& [cls, font] : chooser_fonts) EXPECT_EQ(font, dialog_font) << cls;
    }
    win::SetBoxPresenter(previous);
    win::ResetForTests();
}

}  // namespace
}  // namespace quillane

namespace quillane {
namespace {

TEST(WiBitmaps, OwnerDrawnButtonDrawsItsPictures) {
    win::ResetForTests();
    win::BitmapId up = win::LoadBitmap("COPYU"), down = win::LoadBitmap("COPYD");
    int w = -1, h = -1;
    WiBitmapSize(up, w, h);
    // Both measures are checked in one number: 23 * 100 + 23.
    EXPECT_EQ(w * 100 + h, 2323);
    WiBitmapSize(win::LoadBitmap("NOPE"), w, h);   // an unknown name loads nothing
    EXPECT_EQ(w + h, 0);
    std::vector<std::string> drawn;
    win::ClassInfo ci;
    ci.name = "bar";
    // An owner-drawn button asks its parent to paint it, so the parent's class procedure does the
    // drawing. It captures by reference, so the bitmaps and the record must outlive the windows.
    // Comparing the pixels tells which picture landed on the button, with "?" for neither.
    ci.proc = [&](win::Handle hw, int code, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
        if (code == win::kDrawItem) {
            const auto& item = *reinterpret_cast<const win::DrawItem*>(lp);
            EXPECT_EQ(WiDrawButtonBitmap(item, 23, 23, up, down), 1);
            const win::Raster* r = win::DcRaster(item.dc);
            drawn.push_back(r->pixels == win::BitmapRaster(down)->pixels ? "down"
                            : r->pixels == win::BitmapRaster(up)->pixels ? "up" : "?");
            return 1;
        }
        return win::DefProc(hw, code, wp, lp);
    };
    ASSERT_TRUE(win::RegisterClass(ci));
    win::CreateInfo c;
    c.class_name = "bar";
    c.style = win::kPopup | win::kVisible;
    c.rect = {0, 0, 200, 50};
    win::Handle bar = win::Create(c);
    c.class_name = "button";
    c.style = win::kChild | win::kVisible | win::kOwnerDraw;
    c.parent = bar;
    c.id = 994;
    // The button is 23 by 23, the size of the bitmaps, so its pixels can equal a picture's
    // exactly.
    c.rect = {10, 10, 33, 33};
    win::Handle b = win::Create(c);
    win::Message m;
    while (win::Get(m)) win::Dispatch(m);
    win::Post(b, win::kLButtonDown, win::kMkLButton, win::PackPoint(3, 3));
    win::Post(b, win::kLButtonUp, 0, win::PackPoint(3, 3));
    while (win::Get(m)) win::Dispatch(m);
    // The first paint, taken by the first message loop, shows "up"; the posted press shows "down"
    // and the release "up" again.
    EXPECT_EQ(drawn, (std::vector<std::string>{"up", "down", "up"}));
    // focus is accepted without drawing; other actions are refused
    win::DrawItem item;
    item.action = win::kDrawFocus;
    EXPECT_EQ(WiDrawButtonBitmap(item, 23, 23, up, down), 1);
    item.action = 8;
    EXPECT_EQ(WiDrawButtonBitmap(item, 23, 23, up, down), 0);
    win::ResetForTests();
}

}  // namespace
}  // namespace quillane
