// Menus: building by position, delete, gray, check, and a chosen entry's command.
#include "platform/win/menus.h"
#include "platform/win/tests/wintest.h"

namespace quillane::win {
namespace {

// Builds menus, attaches them to a window and checks both what the menu calls return and what the
// window procedure hears. The first test follows one bar from building to destruction, so its
// later checks rest on the state left by earlier ones. The second moves one window through several
// client widths and compares the bar's layout with worked rectangles. A pop-up belongs to the
// entry that holds it and ends with that entry or with the bar.
class MenusTest : public WinTest {};

TEST_F(MenusTest, BuildChangeAndChoose) {
    std::vector<std::string> seen;
    ClassInfo ci;
    ci.name = "main";
    ci.proc = [&](Handle h, int code, std::uintptr_t wp, std::intptr_t lp) -> std::intptr_t {
        if (code == kCommand) seen.push_back("command " + std::to_string(CommandIdOf(wp)) + " lp=" + std::to_string(lp));
        if (code == kInitMenuPopup) {
            seen.push_back("opening " + std::to_string(lp));
            // the owner fills the pop-up when it opens
            MenuId pop = static_cast<MenuId>(wp);
            // Filling only an empty pop-up leaves File's own entries alone and keeps Late from
            // being added again at a second opening.
            if (MenuEntryCount(pop) == 0) AppendMenuEntry(pop, kMenuString, 10005, "Late");
        }
        return DefProc(h, code, wp, lp);
    };
    ASSERT_TRUE(RegisterClass(ci));
    Handle main = Top("Main", {0, 0, 400, 300}, kOverlappedWindow | kVisible, "main");
    Rect client = ClientRect(main);
    MenuId bar = CreateMenuBar();
    MenuId file = CreatePopupMenu(), view = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuEntry(bar, kMenuPopup, file, "&File"));
    ASSERT_TRUE(AppendMenuEntry(bar, kMenuPopup, view, "View"));
    AppendMenuEntry(file, kMenuString, 10001, "Open...");
    AppendMenuEntry(file, kMenuSeparator, 10002, "");
    AppendMenuEntry(file, kMenuString, 10004, "Exit");
    ASSERT_TRUE(InsertMenuEntry(file, 1, kMenuString | kMenuChecked, 10003, "Trace"));   // among the visible
    EXPECT_FALSE(AppendMenuEntry(bar, kMenuPopup, 9999, "bad pop-up"));
    ASSERT_TRUE(AttachMenu(main, bar));
    EXPECT_EQ(ClientRect(main).Height(), client.Height() - kMenuBarHeight);
    EXPECT_TRUE(DrawMenuBar(main));
    EXPECT_EQ(MenuBarDraws(main), 1);
    std::vector<std::string> texts;
    for (int i = 0; i < MenuEntryCount(file); ++i) texts.push_back(MenuEntryText(file, i));
    EXPECT_EQ(texts, (std::vector<std::string>{"Open...", "Trace", "", "Exit"}));
    // The return value is the state before the call: 0 for enabled here, and 1 below for the check
    // mark that is being removed.
    EXPECT_EQ(EnableMenuEntry(bar, 10003, kByCommand, kMenuGrayed), 0);   // found in the pop-up
    EXPECT_EQ(CheckMenuEntry(file, 1, kByPosition, false), 1);
    EXPECT_EQ(EnableMenuEntry(bar, 1, kByPosition, kMenuGrayed), 0);
    EXPECT_EQ(EnableMenuEntry(bar, 7, kByPosition, 0), -1);
    // Trace has lost its check and turned gray; Late is absent because View has not been opened
    // yet.
    EXPECT_EQ(DumpTree(main),
              "main #0 \"Main\" (0,0,400,300) active\n"
              "  = \"&File\" popup\n"
              "    = \"Open...\" #10001\n"
              "    = \"Trace\" #10003 grayed\n"
              "    = separator\n"
              "    = \"Exit\" #10004\n"
              "  = \"View\" popup grayed\n");
    // choosing
    EXPECT_TRUE(ChooseMenuPath(main, {"file", "exit"}));
    // File is opened before Trace is found grayed, which accounts for the second "opening 0"
    // below; the grayed View is not opened at all.
    EXPECT_FALSE(ChooseMenuPath(main, {"File", "Trace"}));    // grayed
    EXPECT_FALSE(ChooseMenuPath(main, {"View", "Late"}));     // the pop-up is grayed
    EnableMenuEntry(bar, 1, kByPosition, 0);
    LoadScriptText("menu \"Main\" \"View\" \"Late\"\nmenu \"Main\" \"Nothing\"\n");
    Message m;
    while (Get(m)) Dispatch(m);
    // The path file, exit matched "&File" and "Exit", so case and the ampersand do not count. The
    // path "Nothing" fails before a pop-up opens and leaves no entry here.
    EXPECT_EQ(seen, (std::vector<std::string>{"opening 0", "opening 0", "command 10004 lp=0", "opening 1",
                                              "command 10005 lp=0"}));
    ASSERT_EQ(ScriptReports().size(), 1u);
    EXPECT_NE(ScriptReports()[0].find("no entry \"Nothing\""), std::string::npos);
    // deleting a pop-up entry takes its sub-menu with it
    EXPECT_TRUE(DeleteMenuEntry(bar, 0));
    EXPECT_FALSE(IsMenu(file));
    EXPECT_EQ(MenuEntryText(bar, 0), "View");
    EXPECT_FALSE(DeleteMenuEntry(bar, 5));
    // Destroying the attached bar also detaches it, so the window has no menu and its client area
    // regains the height.
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(view));
    EXPECT_EQ(MenuOf(main), 0u);
    EXPECT_EQ(ClientRect(main), client);
}

// A menu bar too long for its window wraps onto further rows (the first entry of a row stays on it
// however wide), and the client area starts below the last row; widening the window takes the rows
// back. The fixed metrics make an entry 7 pixels a character and 12 more.
TEST_F(MenusTest, ABarTooLongForItsWindowWrapsAndTheClientAreaMovesDown) {
    ClassInfo ci;
    ci.name = "main";
    ci.proc = [](Handle h, int code, std::uintptr_t wp, std::intptr_t lp) { return DefProc(h, code, wp, lp); };
    ASSERT_TRUE(RegisterClass(ci));
    Handle main = Top("Main", {0, 0, 400, 300}, kOverlappedWindow | kVisible, "main");
    MenuId bar = CreateMenuBar();
    for (const char* text : {"&File", "Edit", "View", "Display", "Help"})
        AppendMenuEntry(bar, kMenuPopup, CreatePopupMenu(), text);
    ASSERT_TRUE(AttachMenu(main, bar));
    const Rect wide = ClientRect(main);
    // This is the width that is not client area; adding it to a wanted client width gives the
    // outer width that Move needs.
    const int frame = 400 - wide.Width();
    const int origin = ClientToScreen(main, {0, 0}).y;
    struct Row {
        int position, left, top, right;
        std::string text;
        bool operator==(const Row&) const = default;
    };
    auto rows = [&] {
        std::vector<Row> out;
        for (const MenuBarBox& b : MenuBarLayout(main)) {
            EXPECT_EQ(b.rect.Height(), kMenuBarHeight);
            out.push_back({b.position, b.rect.left, b.rect.top, b.rect.right, b.text});
        }
        return out;
    };
    const struct {
        int client_width;
        std::vector<Row> boxes;
    } cases[] = {
        {400, {{0, 6, 0, 46, "File"}, {1, 46, 0, 86, "Edit"}, {2, 86, 0, 126, "View"},
               {3, 126, 0, 187, "Display"}, {4, 187, 0, 227, "Help"}}},
        {130, {{0, 6, 0, 46, "File"}, {1, 46, 0, 86, "Edit"}, {2, 86, 0, 126, "View"},
               {3, 6, 20, 67, "Display"}, {4, 67, 20, 107, "Help"}}},
        {50, {{0, 6, 0, 46, "File"}, {1, 6, 20, 46, "Edit"}, {2, 6, 40, 46, "View"},
              {3, 6, 60, 67, "Display"}, {4, 6, 80, 46, "Help"}}},
        {227, {{0, 6, 0, 46, "File"}, {1, 46, 0, 86, "Edit"}, {2, 86, 0, 126, "View"},
               {3, 126, 0, 187, "Display"}, {4, 187, 0, 227, "Help"}}},
    };
    // Entries start at x 6, so File ends at 6 + 4 * 7 + 12 = 46 and the one-row bar at 227. A
    // width of 227 still holds all five; at 130 Display would end at 187, so it starts a row at y
    // 20; at 50 it reaches 67 and stays alone on its row. Going from 50 to 227 shows the rows
    // being taken back.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.client_width);
        ASSERT_TRUE(Move(main, {0, 0, c.client_width + frame, 300}));
        EXPECT_EQ(ClientRect(main).Width(), c.client_width);
        EXPECT_EQ(rows(), c.boxes);
        // At width 50 the last row starts at 80, so the bar is 100 high and the client area is 80
        // shorter than with one row.
        const int height = c.boxes.back().top + kMenuBarHeight;
        EXPECT_EQ(MenuBarHeight(main), height);
        EXPECT_EQ(ClientRect(main).Height(), wide.Height() + kMenuBarHeight - height);
        // the client's origin lies below the bar's last row
        EXPECT_EQ(ClientToScreen(main, {0, 0}).y, origin + height - kMenuBarHeight);
    }
}

}  // namespace
}  // namespace quillane::win
