// Every dialog of the program's built-in menu description (all fragments), opened as a window:
// no two shown controls overlap (a group's frame holds its controls), every shown control lies in
// the dialog's client area, the dialog lies on the screen (768 pixels tall headless, 1024 under
// xvfb-run), every label and button is wide enough for its text, a label beside a field has its
// text on the field's base line. Headless with the fixed metrics; under an X server (xvfb-run)
// with the renderer's fonts as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win/controls.h"
#include "platform/win/menus.h"
#include "platform/win/testhooks.h"
#include "platform/win/x11/x11.h"
#include "wendix/items/seltypes.h"
#include "wendix/model/fwmenus.h"
#include "wendix/windows/tests/widialogtest.h"
#include "wendix/items/tests/itemtests.h"

namespace quillane {
namespace {

using namespace win;

std::string describe(Handle w) {
    const Rect r = Placement(w);
    std::ostringstream s;
    s << ClassName(w) << " \"" << Text(w) << "\" (" << r.left << "," << r.top << "," << r.right << "," << r.bottom
      << ")";
    return s.str();
}

bool overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
bool inside(const Rect& in, const Rect& out) {
    return in.left >= out.left && in.top >= out.top && in.right <= out.right && in.bottom <= out.bottom;
}

// The width the control needs for its text in its own font; 0 for controls without such a need.
int needed_width(Handle w) {
    const std::string cls = ClassName(w);
    const std::uint32_t style = StyleOf(w);
    if (Text(w).empty()) return 0;
    if (cls == "static") return WiTextWidth(w, Text(w));
    if (cls != "button" || (style & (kOwnerDraw | kGroupBox))) return 0;
    if (style & (kCheckBox | kRadioButton)) return 13 + 4 + WiTextWidth(w, Text(w));
    return WiTextWidth(w, Text(w)) + 4;
}

// Room in a caption beside its title: its buttons and the window manager's margins.
constexpr int kTitleReserve = 5 * kCaptionHeight;   // the caption's icon and buttons

// The widest empty band between rows of controls: a frame's margin, a gap before the final buttons;
// where hidden controls lie, a row gap (a radio button hidden between two shown ones leaves 19).
constexpr int kWidestGap = 30;
constexpr int kWidestHiddenGap = 12;

// The widest gap between a row's label and its control (a few characters).
constexpr int kLabelGap = 40;

// The offences of one open dialog window, one line each.
std::vector<std::string> offences(Handle dialog) {
    std::vector<std::string> out;
    const Rect client = ClientRect(dialog);
    std::vector<Handle> shown, frames, hidden;
    for (Handle c : Children(dialog)) {
        if (!IsVisible(c)) {
            hidden.push_back(c);
            continue;
        }
        ((StyleOf(c) & kGroupBox) ? frames : shown).push_back(c);
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Rect a = Placement(shown[i]);
        if (!inside(a, client)) out.push_back("outside: " + describe(shown[i]));
        if (a.Width() < needed_width(shown[i])) out.push_back("too narrow: " + describe(shown[i]));
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            if (overlap(a, Placement(shown[j])))
                out.push_back("overlap: " + describe(shown[i]) + " and " + describe(shown[j]));
        for (Handle f : frames) {
            const Rect fr = Placement(f);
            const bool title = Text(shown[i]) == Text(f) && a.top <= fr.top && a.bottom > fr.top;   // in its top line
            if (overlap(a, fr) && !inside(a, fr) && !title) out.push_back("across a frame: " + describe(shown[i]));
        }
    }
    for (Handle f : frames)
        if (!inside(Placement(f), client)) out.push_back("outside: " + describe(f));
    // a label beside a field, drop-down list or radio button (the nearest on its right, on its row)
    // has its text on the base line of the control's text
    for (Handle label : shown) {
        if (ClassName(label) != "static" || Text(label).empty()) continue;
        const Rect l = Placement(label);
        Handle beside = 0;
        for (Handle c : shown) {
            const Rect r = Placement(c);
            if (ClassName(c) == "static" || r.left < l.right || r.bottom <= l.top || r.top >= l.bottom) continue;
            if (!beside || r.left < Placement(beside).left) beside = c;
        }
        const bool radio = ClassName(beside) == "button" && (StyleOf(beside) & kRadioButton);
        if (!beside || (ClassName(beside) != "edit" && ClassName(beside) != "combobox" && !radio)) continue;
        if (Placement(beside).left - l.right > kLabelGap) continue;   // a list's title, a column's field far right
        const int off = l.top + WiTextBaseline(label) - (Placement(beside).top + WiTextBaseline(beside));
        if (off < -1 || off > 1)
            out.push_back("label " + std::to_string(off) + " pixels off the base line: " + describe(label) +
                          " beside " + describe(beside));
    }
    // no empty band across the dialog where hidden items would be
    std::vector<std::pair<int, int>> spans;   // the rows the shown controls take, top to bottom
    for (Handle c : shown) spans.push_back({Placement(c).top, Placement(c).bottom});
    for (Handle f : frames) {   // a frame's top and bottom lines
        spans.push_back({Placement(f).top, Placement(f).top + 1});
        spans.push_back({Placement(f).bottom - 1, Placement(f).bottom});
    }
    std::sort(spans.begin(), spans.end());
    // (the first row too: no band above it, from the top of the client area)
    spans.insert(spans.begin(), {0, 0});
    for (std::size_t i = 1, reach = 0; i < spans.size(); ++i) {
        const int top = spans[i].first, band = top - static_cast<int>(reach);
        const bool hides = std::any_of(hidden.begin(), hidden.end(), [&](Handle h) {
            return Placement(h).top >= static_cast<int>(reach) && Placement(h).bottom <= top;
        });
        if (band > kWidestGap || (hides && band > kWidestHiddenGap))
            out.push_back("blank band of " + std::to_string(band) + " pixels above " + std::to_string(top) +
                          (hides ? " where hidden items are" : ""));
        reach = std::max<std::size_t>(reach, spans[i].second);
    }
    // wide enough for its whole title beside the caption's buttons
    if (WindowRect(dialog).Width() < WiTextWidth(dialog, Text(dialog)) * 3 / 2 + kTitleReserve)
        out.push_back("title cut: " + describe(dialog));
    // never past the screen, so that its buttons can always be reached
    if (!inside(WindowRect(dialog), DesktopRect())) out.push_back("off the screen: " + describe(dialog));
    return out;
}

void collect_dialogs(WdMenuItem* from, std::vector<WdMenuItem*>& out) {
    for (WdMenuItem* c = from ? from->child : nullptr; c; c = c->next) {
        if (c->type == WD_IT_DIALOGBOX) out.push_back(c);
        collect_dialogs(c, out);
    }
}

// Opens every dialog of the loaded description in turn, lets CHECK add its offences (prefixed
// with the dialog's title) to TABLE, and closes it; answers how many dialogs there are and how
// many opened as windows.
struct Walked {
    std::size_t dialogs = 0;
    int opened = 0;
};
Walked walk_dialogs(std::vector<std::string>& table,
                    const std::function<void(Handle, int, std::vector<std::string>&)>& check) {
    std::vector<WdMenuItem*> dialogs;
    collect_dialogs(WdRootItem(), dialogs);
    Walked walked{dialogs.size(), 0};
    for (WdMenuItem* d : dialogs) {
        WiOpenDialog(d);
        const auto w = static_cast<Handle>(d->window);
        if (!w || !IsWindow(w)) continue;
        ++walked.opened;
        std::vector<std::string> found;
        check(w, walked.opened, found);
        for (const std::string& o : found) table.push_back(Text(w) + ": " + o);
        WiCloseDialog(d);
    }
    return walked;
}

void expect_no_offences(const std::vector<std::string>& table) {
    std::string all;
    for (const std::string& t : table) all += t + "\n";
    EXPECT_TRUE(table.empty()) << table.size() << " offences:\n" << all;
}

class DialogWalk : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        witest::reset_dialog_session();
        if (GetParam()) {
            if (!x11::Open(DisplayUse::kWindowFrontEnd, nullptr)) {
                if (std::getenv("QUILLANE_X11_REQUIRE")) FAIL() << "no X server answers at DISPLAY";
                GTEST_SKIP() << "no X server";
            }
        }
        testing_support::start_item_types(&WdSelTypesRegister);
        WdSetItemWindowHook(&WiItemWindowOps);
        WdSetHookedStop();
        ASSERT_NE(WdLoadMenuDescription(WdMainItem()), nullptr);
        WdAddFileMenu();   // as the program's start does
        main_ = WiStart("QUILLANE", std::string("QUILLANE  7.3-03"));
        WiBuildContents();
        SetShowState(main_, kShowNormal);
        WdMsgSetDisplay([](int, std::intptr_t, const std::string&) { return true; });
    }
    void TearDown() override {
        if (x11::IsOpen()) x11::Close();
        witest::reset_dialog_session();
        WdSetItemWindowHook(nullptr);
    }
    static void WdSetHookedStop() {
        SetStopHandler([](int code) { throw witest::Stopped{code}; });
    }
    Handle main_ = 0;
};

TEST_P(DialogWalk, EveryDialogIsLaidOutWithoutOverlapsInsideItsWindowAndWideEnough) {
    std::vector<std::string> table;
    const Walked walked = walk_dialogs(table, [](Handle w, int n, std::vector<std::string>& found) {
        const std::string title = Text(w);
        found = offences(w);
        if (const char* dump = std::getenv("QUILLANE_DIALOG_DUMP"); dump && title == dump) std::cout << DumpTree(w);
        // to look at them: QUILLANE_DIALOG_PNGS names a folder for an image of each dialog
        if (const char* folder = std::getenv("QUILLANE_DIALOG_PNGS"); folder && x11::IsOpen()) {
            Raster image;
            if (x11::PaintWindowImage(w, image))
                SavePng(image, std::string(folder) + "/" + std::to_string(n) + "-" + title + ".png");
        }
    });
    ASSERT_GT(walked.dialogs, 70u);   // the whole description, not a piece of it
    EXPECT_EQ(walked.opened, static_cast<int>(walked.dialogs));
    expect_no_offences(table);
}

TEST_P(DialogWalk, TheFileMenuEndsWithExitAfterItsSeparator) {
    WdMenuItem* file = witest::find_item(WdMainItem(), "File");
    ASSERT_NE(file, nullptr);
    std::vector<std::string> labels;
    WdMenuItem* last = nullptr;
    for (WdMenuItem* c = file->child; c; c = c->next) {
        labels.push_back(c->type == WD_IT_SEPARATOR ? "-" : c->Label().value_or("?"));
        last = c;
    }
    ASSERT_GE(labels.size(), 3u);
    EXPECT_EQ(labels.back(), "Exit");
    EXPECT_TRUE(WdItemGetExit(last));
    EXPECT_EQ(labels[labels.size() - 2], "-");
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Select Printer..."), labels.end());
}

// Every entry of the menu bar has a key of its own for Alt, marked in its title: Set and Select,
// Define, Delete and Display, Create and Change, Print and Plot apart.
TEST_P(DialogWalk, EveryMenuBarEntryHasAnAltKeyOfItsOwn) {
    const MenuId bar = MenuOf(main_);
    ASSERT_NE(bar, 0u);
    std::vector<std::string> found;
    std::string keys;
    for (int i = 0; i < MenuEntryCount(bar); ++i) {
        const std::string text = MenuEntryText(bar, i);
        const std::size_t amp = text.find('&');
        if (amp == std::string::npos || amp + 1 >= text.size()) {
            found.push_back(text + ": no key");
            continue;
        }
        const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(text[amp + 1])));
        if (keys.find(key) != std::string::npos) found.push_back(text + ": key " + key + " taken");
        keys += key;
    }
    EXPECT_GE(MenuEntryCount(bar), 12);
    EXPECT_EQ(found, std::vector<std::string>{});
}

// Runs the posted messages as the program's loop does: through the dialog first.
void run_messages(Handle dialog) {
    Message m;
    while (Peek(m, 0, 0, 0, true))
        if (!DialogOffer(dialog, m)) {
            Translate(m);
            Dispatch(m);
        }
}

// The top-level window the renderer shows right below CONTROL (a drop-down's open list); 0 none.
Handle shown_below(Handle control) {
    const Rect c = WindowRect(control);
    for (Handle t : Children(0))
        if (IsVisible(t) && x11::XWindowOf(t) != 0 && WindowRect(t).left == c.left && WindowRect(t).top == c.bottom)
            return t;
    return 0;
}

// A freshly opened dialog has the keyboard on a control that takes input (never on a label), and
// the first click on the arrow of its first drop-down list opens the list (on a display: the
// renderer's next pass shows it).
TEST_P(DialogWalk, EveryDialogFocusesAnInputControlAndItsDropDownOpensOnTheFirstClick) {
    std::vector<std::string> table;
    int combos = 0;
    walk_dialogs(table, [&combos](Handle w, int, std::vector<std::string>& found) {
        const Handle focus = Focus();
        const bool takes_keys = NextTabStop(w, 0, false) != 0;
        if ((takes_keys && !focus) || (focus && (!IsDescendant(w, focus) || ClassName(focus) == "static")))
            found.push_back("the focus is on " + describe(focus));
        Handle combo = 0;
        for (Handle c : Children(w))
            if (!combo && ClassName(c) == "combobox" && IsVisible(c) && IsEnabled(c)) combo = c;
        if (!combo) return;
        ++combos;
        if (x11::IsOpen()) x11::Refresh();
        InjectClickAt(combo, {ClientRect(combo).Width() - 8, ClientRect(combo).Height() / 2});
        run_messages(w);
        if (!ComboIsOpen(combo)) found.push_back("the first click left " + describe(combo) + " closed");
        if (x11::IsOpen()) {
            x11::Refresh();
            if (!shown_below(combo)) found.push_back("the list of " + describe(combo) + " is not on the screen");
        }
        InjectKey(kKeyEscape);
        run_messages(w);
    });
    EXPECT_GT(combos, 5);   // File > Read's Format among them
    expect_no_offences(table);
}

// A dialog whose first item goes closes up at its top: Display > Response Variable with its
// data-set list hidden (as while the model holds one data set).
// The dialog of the built-in menus with the action text; none: nullptr.
WdMenuItem* dialog_of(const char* action) {
    std::vector<WdMenuItem*> dialogs;
    collect_dialogs(WdRootItem(), dialogs);
    for (WdMenuItem* d : dialogs)
        if (d->act_txt && *d->act_txt == action) return d;
    return nullptr;
}

TEST_P(DialogWalk, ADialogWhoseFirstItemIsHiddenLeavesNoBandAtItsTop) {
    WdMenuItem* dialog = dialog_of("Dis+RVa");
    ASSERT_NE(dialog, nullptr);
    WdMenuItem* body = WdItemNextInDialog(dialog);
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->Label().value_or(""), "Body");
    WiOpenDialog(dialog);
    const auto w = static_cast<Handle>(dialog->window);
    ASSERT_TRUE(w && IsWindow(w));
    body->validate = true;
    body->validation = 0;
    dialog->ops.refresh(dialog);
    ASSERT_FALSE(IsVisible(static_cast<Handle>(body->window)));
    std::vector<std::string> table;
    for (const std::string& o : offences(w))
        if (o.find("band") != std::string::npos) table.push_back(o);
    expect_no_offences(table);
    WiCloseDialog(dialog);
}

// An item hidden when a dialog opened and shown later (the Froude number of a variable picked in
// Change > Response Variable) moves the rows below it down inside their group: the group's frame
// takes its whole height again.
TEST_P(DialogWalk, AnItemShownAfterTheOpenStaysInsideItsGroupsFrame) {
    WdMenuItem* dialog = dialog_of("Cha+RVa");
    ASSERT_NE(dialog, nullptr);
    WdMenuItem* froude = nullptr;
    for (WdMenuItem* p = dialog; p; p = WdItemNextInDialog(p))
        if (!p->ident.empty() && p->ident.front() == "Froud") froude = p;
    ASSERT_NE(froude, nullptr);
    WiOpenDialog(dialog);
    const auto w = static_cast<Handle>(dialog->window);
    ASSERT_TRUE(w && IsWindow(w));
    froude->validate = true;
    for (int validation : {0, -1}) {
        froude->validation = validation;
        dialog->ops.refresh(dialog);
        ASSERT_EQ(IsVisible(static_cast<Handle>(froude->window)), validation == -1);
        expect_no_offences(offences(w));
    }
    WiCloseDialog(dialog);
}

// Whether the keyboard can stop on the control: shown, enabled, no label or frame, and a control
// of the dialog's own (not the parts of a drop-down list).
bool keyboard_control(Handle dialog, Handle c) {
    if (!IsVisible(c) || !IsEnabled(c) || ClassName(c) == "static" || ClassName(c) == "scrollbar") return false;
    if (StyleOf(c) & kGroupBox) return false;
    for (Handle p = Parent(c); p && p != dialog; p = Parent(p))
        if (ClassName(p) == "combobox") return false;
    return true;
}

// The controls the keyboard cannot reach from the focus: Tab pressed round the dialog, then the
// arrows pressed from each control Tab reached, within its group.
std::vector<std::string> unreachable_by_keys(Handle dialog) {
    std::vector<Handle> reached;
    auto reach = [&reached](Handle h) {
        if (h && std::find(reached.begin(), reached.end(), h) == reached.end()) reached.push_back(h);
    };
    const Handle start = Focus();
    reach(start);
    for (int i = 0; i < 200; ++i) {
        InjectKey(kKeyTab);
        run_messages(dialog);
        if (!IsWindow(dialog) || Focus() == start) break;
        reach(Focus());
    }
    std::vector<std::string> out;
    if (!IsWindow(dialog)) return {"closed by Tab"};
    for (std::size_t i = 0; i < reached.size(); ++i) {
        // the arrows within its group, as the dialog moves them
        for (Handle h = reached[i], next; (next = NextInGroup(dialog, h, false)) && next != reached[i]; h = next) {
            if (next == h) break;
            if (ClassName(next) == "static") out.push_back("an arrow stops on the label " + describe(next));
            reach(next);
        }
    }
    std::vector<Handle> all;
    std::function<void(Handle)> flatten = [&](Handle h) {
        for (Handle c : Children(h)) {
            all.push_back(c);
            flatten(c);
        }
    };
    flatten(dialog);
    for (Handle c : all)
        if (keyboard_control(dialog, c) && std::find(reached.begin(), reached.end(), c) == reached.end())
            out.push_back("not reached by Tab or the arrows: " + describe(c));
    return out;
}

// Every control of every dialog is reached from the keyboard: by Tab, and within a group (radio
// buttons) by the arrows.
TEST_P(DialogWalk, EveryControlOfEveryDialogIsReachedByTabAndTheArrows) {
    std::vector<std::string> table;
    walk_dialogs(table, [](Handle w, int, std::vector<std::string>& found) { found = unreachable_by_keys(w); });
    expect_no_offences(table);
}

// The radio buttons that Tab stops on in the dialog of ACTION, and after Down from the first of
// them the button that has the focus and is checked.
std::vector<std::string> radio_stops(const char* action, std::string& after_down) {
    std::vector<WdMenuItem*> dialogs;
    collect_dialogs(WdRootItem(), dialogs);
    WdMenuItem* dialog = nullptr;
    for (WdMenuItem* d : dialogs)
        if (d->act_txt && *d->act_txt == action) dialog = d;
    if (!dialog) return {"no dialog"};
    WiOpenDialog(dialog);
    const auto w = static_cast<Handle>(dialog->window);
    std::vector<std::string> stops;
    Handle first_radio = 0;
    const Handle start = Focus();
    for (int i = 0; i < 100; ++i) {
        const Handle f = Focus();
        if (ClassName(f) == "button" && (StyleOf(f) & kRadioButton)) {
            stops.push_back(Text(f));
            if (!first_radio) first_radio = f;
        }
        InjectKey(kKeyTab);
        run_messages(w);
        if (Focus() == start) break;
    }
    if (first_radio) {
        SetFocus(first_radio);
        InjectKey(kKeyArrowDown);
        run_messages(w);
        after_down = Text(Focus()) + (CheckOf(Focus()) == 1 ? " checked" : "");
    }
    WiCloseDialog(dialog);
    return stops;
}

// A group of radio buttons whose first option has a list of its own between the buttons takes
// Tab once, and Down reaches the next button past the list, as a person without a mouse needs.
TEST_P(DialogWalk, RadioGroupsWithAnOptionsListAreOneStopAndTheArrowsChoose) {
    struct Case {
        const char* action;
        std::vector<std::string> stops;
        std::string after_down;
    } cases[] = {
        {"Pri+RSp", {"Spectrum Statistics"}, "Dump Spectrum checked"},
        {"Pri+LTF", {"Rayleigh", "Summary"}, "Weibull checked"},
        {"Pri+STS", {"Rayleigh", "Response Level"}, "Rice checked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        std::string after;
        EXPECT_EQ(radio_stops(c.action, after), c.stops);
        EXPECT_EQ(after, c.after_down);
    }
}

INSTANTIATE_TEST_SUITE_P(Metrics, DialogWalk, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "RendererFonts" : "FixedFonts"; });

}  // namespace
}  // namespace quillane
