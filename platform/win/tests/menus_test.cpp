// Menus: building by position, delete, gray, check, and a chosen entry's command.
#include "platform/win/menus.h"
#include "platform/win/tests/wintest.h"

namespace quillane::win {
namespace {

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
    EXPECT_EQ(EnableMenuEntry(bar, 10003, kByCommand, kMenuGrayed), 0);   // found in the pop-up
    EXPECT_EQ(CheckMenuEntry(file, 1, kByPosition, false), 1);
    EXPECT_EQ(EnableMenuEntry(bar, 1, kByPosition, kMenuGrayed), 0);
    EXPECT_EQ(EnableMenuEntry(bar, 7, kByPosition, 0), -1);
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
    EXPECT_FALSE(ChooseMenuPath(main, {"File", "Trace"}));    // grayed
    EXPECT_FALSE(ChooseMenuPath(main, {"View", "Late"}));     // the pop-up is grayed
    EnableMenuEntry(bar, 1, kByPosition, 0);
    LoadScriptText("menu \"Main\" \"View\" \"Late\"\nmenu \"Main\" \"Nothing\"\n");
    Message m;
    while (Get(m)) Dispatch(m);
    EXPECT_EQ(seen, (std::vector<std::string>{"opening 0", "opening 0", "command 10004 lp=0", "opening 1",
                                              "command 10005 lp=0"}));
    ASSERT_EQ(ScriptReports().size(), 1u);
    EXPECT_NE(ScriptReports()[0].find("no entry \"Nothing\""), std::string::npos);
    // deleting a pop-up entry takes its sub-menu with it
    EXPECT_TRUE(DeleteMenuEntry(bar, 0));
    EXPECT_FALSE(IsMenu(file));
    EXPECT_EQ(MenuEntryText(bar, 0), "View");
    EXPECT_FALSE(DeleteMenuEntry(bar, 5));
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(view));
    EXPECT_EQ(MenuOf(main), 0u);
    EXPECT_EQ(ClientRect(main), client);
}

}  // namespace
}  // namespace quillane::win
