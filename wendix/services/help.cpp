// wendix/services/help.cpp: the help system: help-file topics, the Help menu and its screens,
// and the help output routines.
#include "wendix/services/help.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "wendix/linemode/wdmsg.h"
#include "wendix/model/protocol.h"
#include "wendix/model/registry.h"
#include "wendix/services/progmode.h"

namespace quillane {
namespace {

// Turns help requests into queued text that goes out as messages. The text comes from two sources:
// topics of a help file matched by key, and fixed screens kept as tables or written out in the
// Help menu callbacks. Both end in WdHelpHeading, WdHelpSubheading and WdHelpLine, which queue
// their lines; WdMsgOut then delivers the queue. The shared state holds the accepted file, its
// parsed topics and the display settings that markers change while a topic is being shown.
// WdHelpSetFile has to come before WdHelpMenuAdd, because the menu decides at that moment whether
// to offer overall help.
constexpr int kRuleWidth = 70;
// Put before rules, titles and text lines alike, so a full rule ends in column 75: 5 blanks and 70
// dashes.
const std::string kIndent = "     ";

// Set by the ..ONLYLINE.., ..ONLYGRAPHICS.. and ..ONLYOFF.. markers and judged together with the
// request's mode in WdHelpLineShown.
enum class Display { LineOnly, WindowsOnly, Both };

// One topic as read_topics stores it. The key is trimmed for comparison with an item's keys, while
// the lines stay raw, because WdHelpFileLine acts on their markers anew at each showing.
struct HelpTopic {
    std::string key;
    std::vector<std::string> lines;   // the "..KEY.." line first
};

struct HelpState {
    WdText file;                      // the accepted help file
    // Set once a read succeeds, so the file is parsed a single time; later changes to it are not
    // seen while this stays true.
    bool topics_read = false;
    std::vector<HelpTopic> topics;
    int mode = 1;                     // of the current request
    // Used for help started from items and menu entries; 0 also opens the window-only parts of the
    // fixed screens.
    int front_end_mode = 1;
    Display display = Display::Both;
    // Changes just the result of WdHelpShowTopics from 0 to -1; the remaining lines and topics are
    // still shown.
    bool no_more = false;
    // Not owned. WdHelpMenuAdd keeps it so that HelpOverAllCbk can find the menu holder again, so
    // the item must live as long as the Help menu can be used.
    WdMenuItem* main_item = nullptr;
};
HelpState state;

bool starts_no_case(std::string_view line, std::string_view marker) {
    // A shorter line is rejected first and a longer one is cut to the marker's length, so "..key..
    // Mesh" matches "..KEY..".
    return line.size() >= marker.size() && WdTextEqualNoCase(line.substr(0, marker.size()), marker);
}

std::string trim(std::string_view text) {
    const char* ws = " \t\r\n\f\v";
    std::size_t b = text.find_first_not_of(ws);
    // Text of nothing but white space has no character to keep, and npos must not reach the
    // subtraction below.
    if (b == std::string_view::npos) return std::string();
    std::size_t e = text.find_last_not_of(ws);
    // Both ends belong to the result, hence the +1: with b at 2 and e at 3, two characters are
    // copied.
    return std::string(text.substr(b, e - b + 1));
}

// Reads the help file into topics; false when it cannot be opened. Lines are read in pieces of
// at most 199 characters; the line feed is not kept.
bool read_topics() {
    std::FILE* f = std::fopen(state.file->c_str(), "r");
    // A failed open leaves topics_read false, so the next request tries the file again.
    if (!f) return false;
    std::vector<HelpTopic> topics;
    char buffer[200];
    // A long line is stored as several lines: 250 characters give one of 199 and one of 51, and
    // the second is tested for markers and % as if it began a line.
    while (std::fgets(buffer, sizeof buffer, f)) {
        std::string line(buffer);
        // The order matters for files with CR LF line ends: the carriage return becomes the last
        // character once the line feed is gone.
        if (!line.empty() && line.back() == '\n') line.pop_back();
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (starts_no_case(line, "..KEY..")) {
            // The marker takes 7 characters, so "..KEY.. Mesh" gives the key "Mesh". The whole
            // line also becomes the topic's first line, for which WdHelpFileLine shows nothing.
            topics.push_back({trim(std::string_view(line).substr(7)), {line}});
            continue;
        }
        // Text ahead of the first key belongs to no topic and is dropped, as are % comment lines;
        // empty lines are kept as spacing.
        if (topics.empty() || (!line.empty() && line[0] == '%')) continue;
        topics.back().lines.push_back(line);
    }
    std::fclose(f);
    // The list is built aside and moved in after the file is closed, so a list still being read is
    // not visible in the state.
    state.topics = std::move(topics);
    state.topics_read = true;
    return true;
}

// The menu bar that holds the program's menus: the main item's MenuBar child, or the item
// itself when it has none.
WdMenuItem* menu_holder(WdMenuItem* main_item) {
    if (!main_item) return nullptr;
    if (main_item->type == WD_IT_MAINWINDOW) {
        // The first menu bar among the direct children is taken; deeper levels are not searched.
        for (WdMenuItem* c = main_item->child; c; c = c->next)
            if (c->type == WD_IT_MENUBAR) return c;
    }
    // Also reached by an item that is no main window, so a menu bar may be passed in directly.
    return main_item;
}

// Creates one entry of the Help menu. A null callback leaves cbk_acc unset, as for the two
// pulldowns that merely hold further entries. Null comes back when WdMenuItemNew yields no item,
// and the caller then skips the submenu.
WdMenuItem* add_entry(WdMenuItem* parent, int type, const char* label, const char* act_txt,
                      const char* callback) {
    WdMenuItem* item = WdMenuItemNew(parent, type, 0);
    if (!item) return nullptr;
    item->label = {label};
    item->act_txt = std::string(act_txt);
    if (callback) item->cbk_acc = std::string(callback);
    item->no_log = 1;
    return item;
}

// ---------------------------------------------------------------- fixed screens

struct ScreenLine {
    char kind;   // T title, S section, L line, B blank, W windows only from here, A always
    const char* text;
};

// HelpAboutCbk
const ScreenLine kHelpAboutCbk[] = {
    {'T', "About Help"},
    {'S', "The Help Menu:"},
    {'L', "Select: About Help              to produce this message."},
    {'L', "Select: Command Input File      to get information about using"},
    {'L', "                                command input files."},
    {'L', "Select: Line Mode               to get information about how to use"},
    {'L', "                                line mode."},
    {'L', "Select: Programming Mode        to get information about how to use"},
    {'L', "                                programming mode."},
    {'W', ""},
    {'S', "Context sensitive help using the mouse:"},
    {'L', "Help may be accessed on the currently selected item by pressing"},
    {'L', "the Help key: (F1)"},
    {'A', ""},
    {'S', "Context sensitive help in line mode:"},
    {'L', "Type: ?    to get basic information about the type of input expected."},
    {'L', "Type: ??   to get more specific information."},
};
// HelpCIFCbk
const ScreenLine kHelpCIFCbk[] = {
    {'T', "Command Input Files"},
    {'L', "A command input file may contain any command, which is acceptable in "},
    {'L', "line mode, and may also contain comments and programming expressions."},
    {'B', ""},
    {'L', "More than one command input file may be open at the same time."},
    {'L', "A command input file may open and read another command input file."},
    {'B', ""},
    {'B', ""},
    {'L', "Reading stops at the end of a file (unless it was opened during the"},
    {'L', "present reading process) or it stops after the requested number of"},
    {'L', "lines has been read."},
    {'B', ""},
    {'L', "Command input files are manipulated using the prefix: @"},
    {'B', ""},
    {'L', "Type: @filename      to open the named file and read it."},
    {'L', "Type: @filename <n>  to open the named file and read <n> lines."},
    {'L', "Type: @   or: @ <n>  to continue reading the open input file(s)."},
    {'L', "                     Note however that the character: @  alone on a "},
    {'L', "                     line in a file will halt reading of the file."},
    {'L', "Type: @..            to close the last opened input file."},
    {'L', "Type: @?             to show name(s) of open command input file(s)."},
    {'L', ""},
    {'L', "When a command input file is read, the lines read are echoed on the"},
    {'B', ""},
    {'L', "screen and logged on the journal file. Programming expressions are"},
    {'L', "logged as comments and the resulting values are logged as part of"},
    {'L', "the command."},
};
// HelpLineCommCbk
const ScreenLine kHelpLineCommCbk[] = {
    {'T', "Line mode - Manipulation of commands"},
    {'L', "Type: #      to suspend the current command and start a new command."},
    {'L', "             The # need not be followed by a blank space. The current"},
    {'L', "             command resumes when the inserted command is done."},
    {'L', "Type: -?     to show the previous input of the current command."},
    {'B', ""},
    {'L', "Type: LOOP   to initiate a loop. The prompt will return to this point"},
    {'L', "             when the following command or loop is completed."},
    {'L', "             Loop cannot be abbreviated."},
    {'L', "Type: END    to terminate the last loop. Must be given at the point"},
    {'L', "             where the loop was initiated. End cannot be abbreviated."},
    {'B', ""},
    {'L', "Type: ..     to abort the current command."},
    {'L', "Type: <<<    to abort the current input back to the previous loop or"},
    {'L', "             or to the point of the last paranthesis: ) ."},
    {'L', "Type: CtrlC  followed by <Return> during input to abort processing of"},
    {'L', "             the current input line and abort the current command."},
    {'L', "Type: CtrlC  during processing of a command to abort processing of"},
    {'L', "             the command."},
};
// HelpLineDefCbk
const ScreenLine kHelpLineDefCbk[] = {
    {'T', "Line mode - Default values"},
    {'L', "Defaults are always presented after the prompt like this: /Default/"},
    {'B', ""},
    {'L', "Type: :         to accept one default, if it exists."},
    {'L', "Type: <Return>  (an empty line) to accept one default, if it exists."},
    {'L', "Type: ;         to accept several defaults, until no default exists"},
    {'L', "                or until the command is completed."},
    {'B', ""},
    {'L', "A numerical default can be accessed in programming mode as a variable"},
    {'L', "named: default"},
};
// HelpLineOtherCbk
const ScreenLine kHelpLineOtherCbk[] = {
    {'T', "Line mode - Special facilities"},
    {'L', "Type: !   as the first character of the input line to initiate an"},
    {'L', "          operating system command. The remaining part of the line"},
    {'L', "          is sent to the operating system."},
    {'L', "Type: %   to initiate a comment, spanning the rest of the line"},
    {'L', "Type: $   to change to or from programming mode. Must be preceeded"},
    {'L', "          by a blank space, tabulation or newline if changing to"},
    {'L', "          programming mode."},
    {'L', "Type: \\   as the last character in the command line to suspend"},
    {'L', "          execution of the line. This will connect two input lines."},
};
// HelpProgOverCbk
const ScreenLine kHelpProgOverCbk[] = {
    {'T', "Programming mode"},
    {'L', "Programming mode allows you to use calculation expressions whenever a"},
    {'L', "numerical value is required. It is also possible to define variables"},
    {'L', "for use in calculation expressions at a later stage."},
    {'B', ""},
    {'L', "Programming mode is activated by typing a dollar ($). The dollar must"},
    {'L', "be prefixed by a blank space or tabulation character or be the first"},
    {'L', "typed character. Leave programming mode again by typing another dollar"},
    {'L', "or by finishing the input line."},
    {'B', ""},
    {'L', "Usage of numerical expressions is described under the  Expressions"},
    {'L', "option of the  Help  Programming Mode  menu."},
    {'B', ""},
    {'L', "A number of constants, functions and procedures have been defined for"},
    {'L', "your convenience. You may get an overview of these using the  Built In"},
    {'L', "option in the  Help  Programming Mode  menu."},
    {'B', ""},
    {'L', "The  Variables option in the  Help  Programming Mode  menu lists all"},
    {'L', "defined variables and explains the rules for using variables."},
};
// HelpProgExprCbk
const ScreenLine kHelpProgExprCbk[] = {
    {'T', "Programming mode - Expressions"},
    {'B', ""},
    {'L', "The following operators are available inside numerical expressions:"},
    {'L', "   +   -   /   *   ** (exponentiation)"},
    {'L', "( ) may be used to control the order of evaluation of expressions."},
    {'B', ""},
    {'L', "In addition, variables may be defined or changed using the syntax:"},
    {'L', "   name = expression"},
    {'B', ""},
    {'L', "To show the value of a variable or of a calculated expression without"},
    {'L', "using it as a part of a command, prefix the variable or expression"},
    {'L', "with a question mark  (?)  or the keyword:  show"},
    {'S', "Examples:"},
    {'L', "$ x = log(10)"},
    {'L', "$ show min( ((x+2)/(sin(0.55)-sin(0.40))-sin(x)), 1 )"},
    {'L', "$ ? x"},
    {'B', ""},
    {'L', "<command> $(2+x)/exp(x+1)$ <command> $ 2.111**3"},
    {'L', "translates to:"},
    {'L', "<command> 0.4060058497 <command> 9.407293631"},
};

// Walks a screen table and queues its lines without delivering them. W and A print nothing
// themselves but switch a flag, so the lines between them are left out in line mode, as happens to
// the mouse section of kHelpAboutCbk.
void show_screen(const ScreenLine* lines, std::size_t count) {
    bool windows_only = false;
    for (std::size_t i = 0; i < count; ++i) {
        const ScreenLine& l = lines[i];
        if (l.kind == 'W') { windows_only = true; continue; }
        if (l.kind == 'A') { windows_only = false; continue; }
        // Tested after the two switches, so that A is still noticed while lines are being skipped.
        if (windows_only && state.front_end_mode != 0) continue;
        switch (l.kind) {
            case 'T': WdHelpHeading(std::string(l.text)); break;
            case 'S': WdHelpSubheading(l.text); break;
            // Queues a bare line feed, whereas an L line with empty text still queues the five
            // blanks.
            case 'B': WdMsgQueue("\n"); break;
            default: WdHelpLine(l.text); break;
        }
    }
}
// Takes the array by reference so that its length N is deduced and cannot disagree with the table.
// It also closes the screen, which delivers the queue; the overload above leaves that to its
// caller.
template <std::size_t N>
void show_screen(const ScreenLine (&lines)[N]) {
    show_screen(lines, N);
    WdHelpEnd();
}

}  // namespace

// ---------------------------------------------------------------- help file

int WdHelpSetFile(std::string_view name) {
    // The first accepted name holds until the state is reset, as the topics already parsed belong
    // to it.
    if (state.file) return 2;
    if (name.empty()) return 0;
    // The name as given comes first, so a file in the working directory wins over one in the two
    // fixed directories.
    const std::string candidates[] = {std::string(name), "/tarvo/etc/" + std::string(name),
                                      "/usr/users/tarvo/etc/" + std::string(name)};
    for (const std::string& c : candidates) {
        // With an error code, exists reports trouble such as a forbidden directory as false
        // instead of throwing, and the next candidate is tried.
        std::error_code ec;
        if (std::filesystem::exists(c, ec)) {
            state.file = c;
            return 1;
        }
    }
    return 0;
}

const WdText& WdHelpFile() { return state.file; }

// Shows the matching topics in the order of the file, not of the keys. A key given twice does not
// show a topic twice, while two topics with the same key are both shown.
int WdHelpShowTopics(int mode, const WdTextList& keys) {
    if (!state.file) return 1;
    // Reads the file on the first request that needs it; once topics_read is set, the test stops
    // before calling read_topics.
    if (!state.topics_read && !read_topics()) return 1;
    // Markers change these settings while lines are shown, so a request must start afresh. Within
    // one request a display setting carries over from one matched topic to the next until another
    // marker changes it.
    state.display = Display::Both;
    state.mode = mode;
    state.no_more = false;
    bool matched = false;
    for (const HelpTopic& topic : state.topics) {
        bool wanted = false;
        for (const std::string& k : keys)
            if (WdTextEqualNoCase(topic.key, k)) wanted = true;
        if (!wanted) continue;
        // A topic counts as found even if the display state hides its lines, so the result is then
        // still not 1.
        matched = true;
        int printed = 0;
        for (const std::string& line : topic.lines) printed += WdHelpFileLine(line);
        // When no line was shown, this topic has queued nothing, and sending now would only put
        // out an empty message.
        if (printed > 0) WdMsgOut(kWdMsgInfo);
    }
    if (!matched) return 1;
    return state.no_more ? -1 : 0;
}

int WdHelpShowItemTopics(WdMenuItem* item) {
    if (!item) return 1;
    // The hook passes no mode along, so the one set by WdHelpSetFrontEndMode decides which lines
    // appear.
    return WdHelpShowTopics(state.front_end_mode, item->help_key);
}

void WdHelpSetFrontEndMode(int mode) { state.front_end_mode = mode; }

void WdHelpInstallProtocolHook() { WdGetProtocolHooks().help_show_topics = &WdHelpShowItemTopics; }

bool WdHelpLineShown() {
    // A mode other than 0 or 1 fits neither restricted setting, so just the unrestricted lines
    // would show.
    switch (state.display) {
        case Display::LineOnly: return state.mode == 1;
        case Display::WindowsOnly: return state.mode == 0;
        default: return true;
    }
}

// Sorts one topic line into comment, plain text or marker. Setting markers change the state for
// the lines after them, while text, headings and subheadings must first pass WdHelpLineShown.
int WdHelpFileLine(std::string_view line) {
    if (!line.empty() && line[0] == '%') return 0;
    // A marker needs two leading dots, so ".5 mm" or an empty line is ordinary text. The length
    // test has to come before the indexing.
    if (line.size() < 2 || line[0] != '.' || line[1] != '.') {
        if (!WdHelpLineShown()) return 0;
        WdHelpLine(line);
        return 1;
    }
    if (starts_no_case(line, "..ONLYLINE..")) {
        state.display = Display::LineOnly;
    } else if (starts_no_case(line, "..ONLYGRAPHICS..")) {
        state.display = Display::WindowsOnly;
    } else if (starts_no_case(line, "..ONLYOFF..")) {
        state.display = Display::Both;
    } else if (starts_no_case(line, "..NO MORE..")) {
        state.no_more = true;
    } else if (starts_no_case(line, "..HEADER..")) {
        if (!WdHelpLineShown()) return 0;
        // The marker takes 10 characters. With nothing after it a WdText without value is passed,
        // which draws a bare rule; a blank after the marker stays part of the title.
        std::string_view rest = line.substr(10);
        WdHelpHeading(rest.empty() ? WdText() : WdText(std::string(rest)));
        return 2;
    } else if (starts_no_case(line, "..SUBHEADER..")) {
        if (!WdHelpLineShown()) return 0;
        // This marker takes 13 characters; unlike in a heading, an empty rest is passed on as an
        // empty title.
        WdHelpSubheading(line.substr(13));
        return 3;
    }
    // Reached by the setting markers, the ..KEY.. line and unknown markers, none of which puts out
    // text.
    return 0;
}

// ---------------------------------------------------------------- help output

void WdHelpHeading(const WdText& title) {
    // Without a title the blank line goes ahead of the rule; with one it follows the rule.
    if (!title) {
        WdMsgQueue("\n");
        WdMsgQueue(kIndent + std::string(kRuleWidth, '-') + "\n");
        return;
    }
    const int length = static_cast<int>(title->size());
    // Of the 70 columns, 2 go to the blanks around the title. "About Help" has 10 characters, so
    // (68 - 10) / 2 = 29 dashes stand on the left; with the framed title that makes 41, and 29
    // more are filled in on the right.
    const int left = (68 - length) / 2;
    std::string rule;
    // Titles of 67 characters or more get no dashes on the left; the test also keeps a negative
    // number from being cast to a huge size.
    if (left >= 1) rule.append(static_cast<std::size_t>(left), '-');
    rule += " " + *title + " ";
    // An odd dash ends up on the right: 11 characters give 28 on the left and 29 on the right. A
    // title over 68 characters is not cut, the line just grows.
    if (static_cast<int>(rule.size()) < kRuleWidth)
        rule.append(static_cast<std::size_t>(kRuleWidth) - rule.size(), '-');
    WdMsgQueue(kIndent + rule + "\n");
    WdMsgQueue("\n");
}

void WdHelpSubheading(std::string_view title) {
    WdMsgQueue("\n");
    WdMsgQueue(kIndent + "----  " + std::string(title) + "\n");
    WdMsgQueue("\n");
}

void WdHelpLine(std::string_view text) { WdMsgQueue(kIndent + std::string(text) + "\n"); }

void WdHelpEnd() {
    WdMsgQueue("\n");
    WdMsgQueue(kIndent + std::string(kRuleWidth, '-') + "\n");
    WdMsgOut(kWdMsgInfo);
}

// ---------------------------------------------------------------- Help menu

void WdHelpMenuAdd(WdMenuItem* main_item) {
    state.main_item = main_item;
    WdMenuItem* holder = menu_holder(main_item);
    if (!holder) return;
    WdMenuItem* help = nullptr;
    for (WdMenuItem* c = holder->child; c; c = c->next) {
        // A Help menu that the program made itself is extended instead of getting a second one
        // beside it; the first label text decides, in any letter case.
        if (!c->label.empty() && WdTextEqualNoCase(c->label.front(), "Help")) {
            help = c;
            break;
        }
    }
    // A Help entry of another type is left as it is: nothing is added to it and no callback is
    // registered.
    if (help && help->type != WD_IT_PULLDOWN) return;
    if (!help) {
        help = WdMenuItemNew(holder, WD_IT_PULLDOWN, 0);
        if (!help) return;
        help->label = {"Help"};
        help->act_txt = std::string("Hlp");
    }
    struct Cbk {
        const char* name;
        WdCallbackFn fn;
    };
    // These names must equal the ones given to add_entry below, because an entry stores its
    // callback as a text and the registry ties that text to the function.
    const Cbk callbacks[] = {
        {"HelpAboutCbk", &HelpAboutCbk},       {"HelpOverAllCbk", &HelpOverAllCbk},
        {"HelpCIFCbk", &HelpCIFCbk},           {"HelpLineCommCbk", &HelpLineCommCbk},
        {"HelpLineDefCbk", &HelpLineDefCbk},   {"HelpLineSelCbk", &HelpLineSelCbk},
        {"HelpLineOtherCbk", &HelpLineOtherCbk}, {"HelpProgOverCbk", &HelpProgOverCbk},
        {"HelpProgExprCbk", &HelpProgExprCbk}, {"HelpProgBuiltinCbk", &HelpProgBuiltinCbk},
        {"HelpProgVarCbk", &HelpProgVarCbk},
    };
    for (const Cbk& c : callbacks) WdCbkRegistry(WdRoutine(c.fn), c.name, 2);

    add_entry(help, WD_IT_MENUBUTTON, "About Help", "+Abo", "HelpAboutCbk");
    // Overall help is offered when a help file is accepted and the holder has keys, or when the
    // holder has a help callback of its own. This is tested once, so a file accepted later adds no
    // entry.
    if ((state.file && !holder->help_key.empty()) || holder->cbk_hlp)
        add_entry(help, WD_IT_MENUBUTTON, "Overall", "+Ove", "HelpOverAllCbk");
    add_entry(help, WD_IT_MENUBUTTON, "Command Input File", "+CIF", "HelpCIFCbk");
    // The subentries need a parent, so they are added just when the pulldown was created.
    if (WdMenuItem* line = add_entry(help, WD_IT_PULLDOWN, "Line Mode", "+Lin", nullptr)) {
        line->prompt = {"Line Mode Help"};
        add_entry(line, WD_IT_MENUBUTTON, "Commands", "+Com", "HelpLineCommCbk");
        add_entry(line, WD_IT_MENUBUTTON, "Defaults", "+Def", "HelpLineDefCbk");
        add_entry(line, WD_IT_MENUBUTTON, "Selecting", "+Sel", "HelpLineSelCbk");
        add_entry(line, WD_IT_MENUBUTTON, "Other facilities", "+Oth", "HelpLineOtherCbk");
    }
    WdText program = WdProgramName();
    // A program named STATUS, in any letter case, gets no programming mode help; a program without
    // a name does.
    if (!program || !WdTextEqualNoCase(*program, "STATUS")) {
        if (WdMenuItem* prog = add_entry(help, WD_IT_PULLDOWN, "Programming Mode", "+Pro", nullptr)) {
            prog->prompt = {"Programming Mode Help"};
            add_entry(prog, WD_IT_MENUBUTTON, "Overview", "+Ove", "HelpProgOverCbk");
            add_entry(prog, WD_IT_MENUBUTTON, "Expressions", "+Exp", "HelpProgExprCbk");
            add_entry(prog, WD_IT_MENUBUTTON, "Built In", "+Blt", "HelpProgBuiltinCbk");
            add_entry(prog, WD_IT_MENUBUTTON, "Variables", "+Var", "HelpProgVarCbk");
        }
    }
}

// The wildcard part depends on the argument, which a ScreenLine table cannot express: its W and A
// lines go by the front-end mode alone.
void WdHelpLineSelect(int with_wildcards) {
    WdHelpHeading(std::string("Line mode selection"));
    if (with_wildcards) {
        WdHelpLine("Wildcards can be used to select one or more values. Abbreviation");
        WdHelpLine("can be used to select a single value, but it cannot be mixed with");
        WdHelpLine("wildcards. Comparison between alternatives is case independent.");
        WdHelpSubheading("Wildcards:");
        WdHelpLine("   *   Substitutes for any number of characters.");
        WdHelpLine("   &   Substitutes for any one character.");
        // In xabycc1 the * stands for ab and the two & for cc; in xy111 the * stands for nothing.
        // In xaby11 just two characters follow the y, but &&1 needs three.
        WdHelpLine("For example, x*y&&1 matches xabycc1 and xy111 but not xaby11 .");
    }
    WdHelpSubheading("Abbreviation:");
    WdHelpLine("Alternatives can be abbreviated up to each hyphen (-). For example,");
    WdHelpLine("COMMAND-INPUT-FILE can be abbreviated: C-I-F or COM or C-IN .");
    WdHelpLine("An abbreviation must be unique. An exact match is always preferred.");
    WdHelpSubheading("Help:");
    WdHelpLine("Typing: text?   will list all alternatives matching: text .");
    WdHelpLine("Typing: text??  may give specific info on all items matching: text .");
    WdHelpEnd();
}

// The one-line callbacks share a pattern: the action text is ignored, the table is shown and
// delivered, and status becomes 0.
void HelpAboutCbk(std::string_view, std::int32_t& status) { show_screen(kHelpAboutCbk); status = 0; }
void HelpCIFCbk(std::string_view, std::int32_t& status) { show_screen(kHelpCIFCbk); status = 0; }
void HelpLineCommCbk(std::string_view, std::int32_t& status) { show_screen(kHelpLineCommCbk); status = 0; }
void HelpLineDefCbk(std::string_view, std::int32_t& status) { show_screen(kHelpLineDefCbk); status = 0; }
void HelpLineOtherCbk(std::string_view, std::int32_t& status) { show_screen(kHelpLineOtherCbk); status = 0; }
void HelpProgOverCbk(std::string_view, std::int32_t& status) { show_screen(kHelpProgOverCbk); status = 0; }
void HelpProgExprCbk(std::string_view, std::int32_t& status) { show_screen(kHelpProgExprCbk); status = 0; }
void HelpLineSelCbk(std::string_view, std::int32_t& status) {
    WdHelpLineSelect(1);
    status = 0;
}

void HelpProgBuiltinCbk(std::string_view, std::int32_t& status) {
    WdHelpHeading(std::string("Programming mode - Builtin facilities"));
    WdHelpLine("show <name>    or: ? <name>   gives a description of <name>.");
    WdHelpSubheading("Constants:");
    // The argument picks the kind announced by the subheading queued just before: 0 constants, 1
    // functions, 2 procedures, and 3 for the variables in HelpProgVarCbk.
    WdTtySymHelp(0);
    WdHelpSubheading("Functions:");
    WdTtySymHelp(1);
    WdHelpSubheading("Procedures:");
    WdTtySymHelp(2);
    WdHelpEnd();
    status = 0;
}

void HelpProgVarCbk(std::string_view, std::int32_t& status) {
    WdHelpHeading(std::string("Programming mode - Variables"));
    WdTtySymHelp(3);
    WdHelpEnd();
    status = 0;
}

void HelpOverAllCbk(std::string_view, std::int32_t& status) {
    // The holder is looked up anew from the remembered main item; without one, status becomes 0
    // and nothing is shown.
    WdMenuItem* holder = menu_holder(state.main_item);
    int result = holder ? WdCbkHlp(state.front_end_mode, holder) : 0;
    // In WdHelpShowTopics -1 means a match with a ..NO MORE.. marker, which is no failure, so -1
    // is reported as 0 here; other results pass through.
    status = result == -1 ? 0 : result;
}

// This also puts the front-end mode back to line mode; the menu items themselves are not touched.
void WdHelpResetForTests() { state = HelpState{}; }

}  // namespace quillane
