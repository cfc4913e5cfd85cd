// wendix/linemode/journal.cpp: the journal file and the store of the command being entered.
//
// The store holds the nodes of the command being entered, oldest first. A node goes to the
// file only through WdJnlWrite, which composes the store into lines, held until the end of the
// command commits them (WdJnlCommit, once the model file holds what the command did; the
// closing of the file writes what is still held); the drop rules then cut the
// store back (a loop level keeps its command prefix, so that every pass of the loop writes the
// prefix again). A node written earlier in the same pass is never written twice: a command
// written in part (its Selection's operation) goes on as a continuation line. The file is open
// from the end of the start-up dialog to WdJnlClose; a reopen switches files only when the new
// one could be opened.
#include "wendix/linemode/journal.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "wendix/linemode/wdmsg.h"
#include "wendix/linemode/ttynav.h"
#include "wendix/model/items.h"
#include "wendix/services/sysserv.h"

namespace quillane {
namespace {

struct Node {
    int kind = 0;
    WdText text;
    WdMenuItem* item = nullptr;
    bool written = false;
};

struct JournalState {
    std::FILE* file = nullptr;
    std::string path;
    std::vector<Node> store;          // oldest first
    WdJnlDbsAccess dbs;
    WdJnlIdentFn ident = nullptr;
    std::string held;                 // written lines of commands not yet committed
    std::string first;                // recorded before the file opened: go after its header
    std::string kept;                 // where the opening of the file kept the earlier one
};
JournalState jnl;

constexpr std::size_t kWidth = 79;
const char* const kIndent = "    ";

// Lines composed by the placing rule.
struct Composer {
    std::vector<std::string> lines;
    std::string line;
    std::size_t column = 0;
    int indent = 0;
    bool first = true;
    bool inserted = false;

    void end_line() {
        if (line.empty()) return;
        lines.push_back(line + "\n");
        line.clear();
        column = 0;
    }
    void place(const std::string& text) {
        if (text.empty()) return;
        if (column + text.size() + 1 > kWidth) end_line();
        if (column != 0) {
            line += " " + text;
            column += text.size() + 1;
            return;
        }
        std::string prefix;
        for (int i = 0; i < indent; ++i) prefix += kIndent;
        if (!first) prefix += kIndent;
        if (inserted) prefix += "  ";
        line = prefix + text;
        column = prefix.size() + text.size() + 1;
    }
};

std::string two(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

// The header and closing lines go straight to the file; a command's lines are held until the
// end of the command commits them.
void put_now(const std::vector<std::string>& lines) {
    if (!jnl.file) return;
    for (const std::string& l : lines) std::fputs(l.c_str(), jnl.file);
    std::fflush(jnl.file);
}

void put_lines(const std::vector<std::string>& lines) {
    if (!jnl.file) return;
    for (const std::string& l : lines) jnl.held += l;
}

void commit() {
    if (!jnl.file || jnl.held.empty()) return;
    std::fputs(jnl.held.c_str(), jnl.file);
    std::fflush(jnl.file);
    jnl.held.clear();
}

void write_header() {
    WdJnlIdent id;
    if (jnl.ident) jnl.ident(id);
    std::vector<std::string> lines;
    lines.push_back("%% \n");
    std::string opened = "%% Opened   : " + WdJnlStamp();
    if (id.user_name && !id.user_name->empty()) opened += "  by user: " + *id.user_name;
    lines.push_back(opened + "\n");
    if (id.module && !id.module->empty()) {
        std::string l = "%% Program  : " + *id.module;
        if (id.version && !id.version->empty()) l += "  " + *id.version;
        if (id.version_date && !id.version_date->empty()) l += "  " + *id.version_date;
        lines.push_back(l + "\n");
    }
    auto known = [](const WdText& t) { return t && !t->empty(); };
    if (known(id.installation)) {
        std::string l = "%% Computer : " + *id.installation;
        if (known(id.computer)) l += "  " + *id.computer;
        if (known(id.oper_system)) l += "  " + *id.oper_system;
        lines.push_back(l + "\n");
    } else if (known(id.computer)) {
        std::string l = "%% Computer : " + *id.computer;
        if (known(id.oper_system)) l += "  " + *id.oper_system;
        lines.push_back(l + "\n");
    }
    lines.push_back("%% \n");
    if (!jnl.first.empty()) lines.push_back(jnl.first);
    jnl.first.clear();
    put_now(lines);
}

void write_closing() {
    commit();
    put_now({"%% \n", "%% Closed   : " + WdJnlStamp() + "\n", "%% \n"});
}

// Opens the file: anew (an existing file is first kept under ".bak") or for appending.
std::FILE* open_file(const std::string& path, bool anew) {
    if (anew) {
        if (std::FILE* probe = std::fopen(path.c_str(), "r")) {
            std::fclose(probe);
            std::string bak = path + ".bak";
            std::remove(bak.c_str());
            if (std::rename(path.c_str(), bak.c_str()) != 0) return nullptr;
            jnl.kept = bak;
        }
        return std::fopen(path.c_str(), "w");
    }
    return std::fopen(path.c_str(), "a");
}

bool breaks_group(const Node& n) {
    return n.kind == WD_JK_INSERT || (n.kind == WD_JK_LPAREN && n.text) || n.kind == WD_JK_LOOP;
}

// Removes one group; returns the kind of the newest node it removed (-1 for none).
int remove_group() {
    if (jnl.store.empty()) return -1;
    Node newest = jnl.store.back();
    jnl.store.pop_back();
    // A "#" is a group of its own: the suspended command's words before it stay.
    if (newest.kind == WD_JK_INSERT) return newest.kind;
    while (!jnl.store.empty() && jnl.store.back().item == newest.item &&
           !breaks_group(jnl.store.back()))
        jnl.store.pop_back();
    return newest.kind;
}

int newest_kind() { return jnl.store.empty() ? -1 : jnl.store.back().kind; }

}  // namespace

// ---------------------------------------------------------------- file

std::string WdJnlExtension() {
    return jnl.dbs.upper_case && jnl.dbs.upper_case() == 1 ? ".JNL" : ".jnl";
}

int WdJnlOpen(WdMenuItem*) {
    WdText name = jnl.dbs.filename ? jnl.dbs.filename() : WdText();
    if (!name) name = WdProgramName();
    std::string path = name.value_or(std::string()) + WdJnlExtension();
    WdText status = jnl.dbs.status ? jnl.dbs.status() : WdText("New");
    std::string st = status.value_or("New");
    bool anew = WdTextEqualNNoCase(WdTextCopyN(st, 3), "new", 3);
    jnl.kept.clear();
    std::FILE* f = open_file(path, anew);
    if (!f) {
        WdMsgQueue("Cannot open journal file: " + path + " with status: " + st + "\n");
        WdMsgFlush(kWdMsgError, 0);
        return 0;
    }
    if (jnl.file) {
        commit();
        std::fclose(jnl.file);
    }
    jnl.file = f;
    jnl.path = path;
    write_header();
    return 1;
}

void WdJnlReopen(std::string_view path, int overwrite) {
    std::string p(path);
    // Keep the present journal until the new one is open: a failure leaves it in use.
    if (jnl.file && p == jnl.path && !overwrite) return;
    const std::string kept = jnl.kept;
    jnl.kept.clear();
    std::FILE* f = open_file(p, overwrite != 0);
    if (!f) {
        jnl.kept = kept;
        WdMsgQueue("Cannot open journal file: " + p + " with status: " +
                   (overwrite ? "New" : "Old") + "\n");
        WdMsgFlush(kWdMsgError, 0);
        return;
    }
    if (jnl.file) {
        write_closing();
        std::fclose(jnl.file);
    }
    jnl.file = f;
    jnl.path = p;
    write_header();
}

void WdJnlClose() {
    if (!jnl.file) return;
    write_closing();
    std::fclose(jnl.file);
    jnl.file = nullptr;
}

std::string WdJnlStamp() {
    static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    std::tm tm = SyLocalTime();
    const char* month = tm.tm_mon >= 0 && tm.tm_mon < 12 ? kMonths[tm.tm_mon] : "???";
    char b[64];
    std::snprintf(b, sizeof b, "%s-%s-%d  %s:%s:%s", two(tm.tm_mday).c_str(), month,
                  tm.tm_year + 1900, two(tm.tm_hour).c_str(), two(tm.tm_min).c_str(),
                  two(tm.tm_sec).c_str());
    return b;
}

bool WdJnlIsOpen() { return jnl.file != nullptr; }
std::string WdJnlPath() { return jnl.path; }

bool WdJnlIsOwnFile(std::FILE* stream) {
    struct stat own {}, other {};
    return jnl.file && stream && ::fstat(::fileno(jnl.file), &own) == 0 && ::fstat(::fileno(stream), &other) == 0 &&
           own.st_dev == other.st_dev && own.st_ino == other.st_ino;
}

std::string WdJnlKept() { return jnl.file ? jnl.kept : std::string(); }

void WdJnlCommit() { commit(); }

void WdJnlRecord(std::string_view line) {
    std::string l(line);
    if (l.empty() || l.back() != '\n') l += '\n';
    if (jnl.file) jnl.held += l;
    else jnl.first += l;
}

// ---------------------------------------------------------------- the store

void WdJnlAdd(int kind, const WdText& text, WdMenuItem* item) {
    if ((kind == WD_JK_DEFAULT || kind == WD_JK_DEFAULTS) && text) {
        if (*text == "(") kind = WD_JK_LPAREN;
        else if (*text == ")") kind = WD_JK_RPAREN;
    }
    jnl.store.push_back(Node{kind, text, item, false});
}

void WdJnlMark(WdMenuItem* item) { WdJnlAdd(WD_JK_LPAREN, std::nullopt, item); }

void WdJnlComment(std::string_view text) {
    std::string t(text);
    if (!t.empty() && t.back() == '\n') t.back() = ' ';
    WdJnlAdd(WD_JK_COMMENT, t, nullptr);
}

std::string WdJnlQuote(std::string_view text) {
    std::string t(text);
    if (!t.empty() && t.back() == '\n') t.pop_back();
    if (t.empty()) return "' '";
    static const char kSpecial[] = "()?#$!;:%@\\";
    bool special = t.find_first_of(kSpecial) != std::string::npos ||
                   t.find("..") != std::string::npos || t.find('\'') != std::string::npos;
    bool blank = t.find_first_of(" \t") != std::string::npos;
    if (!special && !blank) return t;
    // Quoted always, also a value that looks quoted already: the replay gives back the value.
    std::string q = "'";
    for (char c : t) {
        q += c;
        if (c == '\'') q += '\'';
    }
    return q + "'";
}

void WdJnlValue(std::string_view text, WdMenuItem* item) {
    WdJnlAdd(WD_JK_VALUE, WdJnlQuote(text), item);
}

void WdJnlNewlines(WdMenuItem* item) {
    if (item && item->jnl_newline) WdJnlAdd(WD_JK_NEWLINE, std::nullopt, item);
}

void WdJnlReplaces(WdMenuItem* item) {
    if (!item || item->jnl_replace.empty()) return;
    WdJnlAdd(WD_JK_REPLACE, std::nullopt, item);
    for (const std::string& t : item->jnl_replace) WdJnlAdd(WD_JK_VALUE, t, item);
}

int WdJnlPending() { return jnl.store.empty() ? 0 : 1; }

WdMenuItem* WdJnlNewestLoop() {
    return !jnl.store.empty() && jnl.store.back().kind == WD_JK_LOOP ? jnl.store.back().item
                                                                     : nullptr;
}

void WdJnlDropComments() {
    while (!jnl.store.empty() && jnl.store.back().written &&
           (jnl.store.back().kind == WD_JK_COMMENT || jnl.store.back().kind == WD_JK_EXPR))
        jnl.store.pop_back();
}

void WdJnlDrop(int rule) {
    if (rule == -2) {
        while (!jnl.store.empty())
            if (remove_group() == WD_JK_INSERT) break;
    } else if (rule == -1 || rule == 0) {
        // An inserted command dropped at its very start takes only its "#": the suspended
        // command before it stays whole.
        if (remove_group() == WD_JK_INSERT) return;
        while (!jnl.store.empty()) {
            int k = newest_kind();
            if (k == WD_JK_INSERT) {
                remove_group();
                break;
            }
            if (k == WD_JK_LOOP || (rule == -1 && k == WD_JK_LPAREN)) break;
            remove_group();
        }
    } else {
        for (int n = rule; n > 0 && !jnl.store.empty();) {
            int k = remove_group();
            if (k != WD_JK_LOOP && k != WD_JK_LPAREN) --n;
        }
    }
}

int WdJnlDropLoop(WdMenuItem* item) {
    if (jnl.store.empty() || jnl.store.back().kind != WD_JK_LOOP || jnl.store.back().item != item)
        return 0;
    WdJnlDrop(0);
    return 1;
}

void WdJnlWrite(int no_log, int drop) {
    std::vector<Node>& s = jnl.store;
    if (s.empty()) return;
    // The walk back to the command's start (or its "#").
    int lparens = 0, rparens = 0, replaces = 0;
    std::size_t start = 0;
    bool at_insert = false;
    for (std::size_t i = s.size(); i-- > 0;) {
        const Node& n = s[i];
        if (n.item && n.item->no_log) no_log = 1;
        if (n.kind == WD_JK_INSERT) {
            start = i;
            at_insert = true;
            break;
        }
        if (n.kind == WD_JK_LPAREN && n.text && n.written) ++lparens;
        if (n.kind == WD_JK_RPAREN && n.written) ++rparens;
        if (n.kind == WD_JK_REPLACE) ++replaces;
    }
    Composer c;
    if (at_insert) {
        if (lparens == rparens) {
            s[start].written = true;
            ++start;
        } else {
            c.indent = 1;
        }
    }
    const bool newest_is_end = s.back().kind == WD_JK_END;
    // The pass is what follows the newest LOOP (the whole command without one). The written
    // nodes before it are the loop's prefix, which the first write of every pass repeats. Once
    // a node of the pass is written, the pass was written in part (a Selection's operation, before
    // the items after it): the file holds all written nodes already, the prefix included.
    std::size_t pass_from = start;
    for (std::size_t i = s.size(); i-- > start;)
        if (s[i].kind == WD_JK_LOOP) {
            pass_from = i + 1;
            break;
        }
    const bool continued = std::any_of(s.begin() + static_cast<std::ptrdiff_t>(pass_from), s.end(),
                                       [](const Node& n) { return n.written; });
    for (std::size_t i = start; i < s.size(); ++i) {
        Node& n = s[i];
        bool old = n.written && (lparens > rparens || newest_is_end || continued);
        // Closing a loop writes no command text: the passes wrote theirs, and what is not written
        // yet (the prefix of a loop that ran no pass, a pass left unfinished) ran no callback.
        if (newest_is_end && n.kind != WD_JK_COMMENT && n.kind != WD_JK_EXPR) old = true;
        switch (n.kind) {
            case WD_JK_INSERT:
                if (!old && !no_log) {
                    c.place("#");
                    c.inserted = true;
                }
                c.first = false;
                break;
            case WD_JK_COMMENT:
            case WD_JK_EXPR:
                if (old && (n.kind == WD_JK_COMMENT || replaces > 0)) break;
                c.end_line();
                c.place(n.text.value_or(std::string()));
                c.end_line();
                n.written = true;
                break;
            case WD_JK_LOOP:
            case WD_JK_END:
                break;
            case WD_JK_LPAREN:
            case WD_JK_RPAREN:
                if (!old && !no_log && replaces == 0) c.place(n.text.value_or(std::string()));
                n.written = true;
                break;
            case WD_JK_REPLACE:
                --replaces;
                break;
            case WD_JK_NEWLINE:
                if (!old && !no_log && replaces == 0) c.end_line();
                break;
            default:
                if (!n.text) {
                    n.written = true;
                } else if (replaces > 0) {
                    n.written = true;
                } else {
                    if (!old && !no_log) c.place(*n.text);
                    c.first = false;
                    n.written = true;
                }
                break;
        }
    }
    c.end_line();
    put_lines(c.lines);
    if (drop) WdJnlDrop(0);
}

void WdJnlShowInput() {
    Composer c;
    for (const Node& n : jnl.store) {
        switch (n.kind) {
            case WD_JK_INSERT:
                c.end_line();
                c.place("#");
                break;
            case WD_JK_COMMENT:
            case WD_JK_EXPR:
                break;
            case WD_JK_LOOP:
                c.place("LOOP");
                break;
            case WD_JK_END:
                c.place("END");
                break;
            case WD_JK_NEWLINE:
                c.end_line();
                break;
            default:
                if (n.text) c.place(*n.text);
                break;
        }
    }
    c.end_line();
    for (const std::string& l : c.lines) WdMsgQueue(l);
    WdMsgFlush(kWdMsgInfo, 0);
}

void WdJnlMsgHook(int level, const char* text) {
    if (!text) return;
    std::string_view t(text);
    std::string prefix = level > 0 ? std::string(static_cast<std::size_t>(level), '%') + " " : "";
    std::size_t at = 0;
    while (at < t.size()) {
        std::size_t nl = t.find('\n', at);
        if (nl == std::string_view::npos) break;   // nothing after the last newline counts
        WdJnlAdd(WD_JK_COMMENT, prefix + std::string(t.substr(at, nl - at)), nullptr);
        at = nl + 1;
    }
}

// ---------------------------------------------------------------- commands of the window front end

namespace {

std::string journal_label(WdMenuItem* item) {
    std::string label = item->label.empty() ? std::string() : item->label.front();
    if (label.empty() && item->child && item->child->type == WD_IT_DIALOGBOX &&
        !item->child->label.empty())
        label = item->child->label.front();
    bool opens_dialog = item->child && (item->child->type == WD_IT_DIALOGBOX ||
                                        item->child->type == WD_IT_ATTDIALOGBOX);
    if (opens_dialog)
        while (!label.empty() && label.back() == '.') label.pop_back();
    return WdTtyKeywordForm(true, label);
}

void store_label(WdMenuItem* item) {
    std::string l = journal_label(item);
    if (!l.empty()) WdJnlAdd(WD_JK_WORD, l, item);
    WdJnlReplaces(item);
}

// The menu path of an item outside dialogs, from the menu bar down.
void store_menu_path(WdMenuItem* item, int write) {
    std::vector<WdMenuItem*> path;
    for (WdMenuItem* p = item; p && p->type != WD_IT_MAINWINDOW && p->type != WD_IT_ROOT; p = p->parent)
        path.push_back(p);
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        WdMenuItem* p = *it;
        if (p->type == WD_IT_MENUBAR) {
            WdJnlAdd(WD_JK_INSERT, "#", p);
            continue;
        }
        if (p->type == WD_IT_MENUBUTTON || p->type == WD_IT_PUSHBUTTON) {
            store_label(p);
            if (!p->child && write == 1) WdJnlWrite(0, 1);
        } else if (!p->label.empty()) {
            store_label(p);
        }
    }
}

// WITHIN (when given): the walk stays in that item's subtree.
void store_dialog_items(WdMenuItem* dialog, WdMenuItem* end, int write, WdMenuItem* within = nullptr) {
    std::vector<WdMenuItem*> seen;
    WdMenuItem* p = dialog;
    for (int guard = 0; p && guard < 10000; ++guard) {
        if (std::find(seen.begin(), seen.end(), p) != seen.end() && WdTtyPromptable(p)) {
            WdMsgQueue("This command does not comply with the rules for line ");
            WdMsgQueue("mode syntax.\nIt has not been logged. A Nolog ");
            WdMsgQueue("attribute should be used.\n");
            WdMsgFlush(kWdMsgWarning, 0);
            WdJnlDrop(-2);
            return;
        }
        if (seen.size() < 400) seen.push_back(p);
        WdJnlNewlines(p);
        if (p->parent && p->parent->select && p->type != WD_IT_PUSHBUTTON && WdTtyPromptable(p))
            store_label(p);
        const WdItemTypeModule* m = WdItemTypeFind(p->type);
        switch (p->type) {
            case WD_IT_FIXEDMENU: case WD_IT_OPTIONMENU: case WD_IT_RADIOBOX:
                WdJnlAdd(WD_JK_BOUNDARY, std::nullopt, p);
                break;
            case WD_IT_INPUTFIELD: case WD_IT_LISTBOX:
                WdJnlValue(WdItemGetTextValue(p).value_or(std::string()), p);
                break;
            case WD_IT_MATRIX: case WD_IT_MLISTBOX: case WD_IT_SELECTION: case WD_IT_TEXTEDIT:
            case WD_IT_PFLISTBOX:
                if (m && m->journal) m->journal(p);
                break;
            case WD_IT_OPTIONBUTTON: case WD_IT_RADIOBUTTON:
                if (!WdItemGetTransparent(p)) store_label(p);
                break;
            case WD_IT_PUSHBUTTON:
                if (WdItemGetLine(p)) store_label(p);
                break;
            case WD_IT_TOGGLEBUTTON:
                if (WdText v = WdItemGetTextValue(p)) WdJnlAdd(WD_JK_WORD, WdTtyKeywordForm(true, *v), p);
                break;
            default:
                if ((p->type == WD_IT_DIALOGBOX || p->type == WD_IT_ATTDIALOGBOX) && p->select)
                    WdJnlAdd(WD_JK_BOUNDARY, std::nullopt, p);
                break;
        }
        if (p == end) break;
        // a choice goes on with the chosen button (whichever way it was chosen), not its first
        WdMenuItem* chosen = p->type == WD_IT_OPTIONMENU || p->type == WD_IT_RADIOBOX ? WdItemGetSelected(p) : nullptr;
        WdMenuItem* next = chosen && chosen->parent == p ? chosen : WdTtyNextItem(p);
        if (!next) break;
        if (within && !WdItemIsBelow(next, within)) break;
        if (next->type == WD_IT_DIALOGBOX) {
            WdJnlAdd(WD_JK_DEFAULTS, ";", p);
            break;
        }
        if (next->type == WD_IT_SELECTION && WdItemIsBelow(p, next)) break;
        p = next;
    }
    if (write == 1) WdJnlWrite(0, 1);
}

}  // namespace

void WdJnlLogCommand(WdMenuItem* item, int write) {
    if (!item || item->graphics || item->no_log) return;
    WdMenuItem* dialog = WdItemDialogOrAtt(item);
    if (!dialog) {
        store_menu_path(item, write);
        return;
    }
    if (dialog->no_log) return;
    WdMenuItem* parent = dialog->parent;
    auto prefix = [&] {
        if (parent && WdItemDialogOrAtt(parent)) WdJnlLogCommand(parent, 0);
        else if (parent) store_menu_path(parent, 0);
    };
    if (dialog->select && (item == dialog || !WdTtyPromptable(item))) {
        // A dialog whose line-mode command takes one of its items: OK or Apply writes one command
        // a promptable item, each with its values, so that a replay sets every value it used.
        for (WdMenuItem* c = dialog->child; c; c = c->next) {
            if (c->type == WD_IT_FINALBUTTONS || !WdTtyPromptable(c)) continue;
            prefix();
            store_dialog_items(c, nullptr, 1, c);
        }
        return;
    }
    prefix();
    store_dialog_items(dialog, item, write);
}

// ---------------------------------------------------------------- hooks and tests

void WdJnlSetDbsAccess(const WdJnlDbsAccess& access) { jnl.dbs = access; }
const WdJnlDbsAccess& WdJnlGetDbsAccess() { return jnl.dbs; }
void WdJnlSetIdentSource(WdJnlIdentFn source) { jnl.ident = source; }

void WdJnlResetForTests() {
    if (jnl.file) std::fclose(jnl.file);
    jnl.file = nullptr;
    jnl.path.clear();
    jnl.store.clear();
    jnl.held.clear();
    jnl.first.clear();
    jnl.kept.clear();
}

}  // namespace quillane
