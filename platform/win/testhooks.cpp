// platform/win/testhooks.cpp: injected input, scripted answers, the message-box record, the
// window-tree dump and test scripts.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/win/internal.h"
#include "platform/win/menus.h"

namespace quillane::win {
using namespace detail;

namespace {

// Feeds the window layer with test input and records what it does. The Inject calls check a target
// window, or find one by focus, capture or screen position, and post mouse and key messages to it.
// Script lines wait in a queue, and RunScriptLine takes one at a time, resolves its window path
// and calls the same injection routines. MessageBox draws on the queue of answers that PushAnswer
// fills, and keeps a record of each box it finishes. All of this shares one Hooks object reached
// through H(), so state lasts from call to call until ResetHooks replaces it.
struct ScriptLine {
    int number = 0;
    std::string text;
};

struct Hooks {
    // First in, first out: PushAnswer adds at the back and a message box takes the front one, so
    // answers must be queued in the order the boxes will appear.
    std::deque<Answer> answers;
    std::vector<BoxRecord> boxes;
    // While set, it answers the boxes and the queued answers stay untouched.
    BoxPresenter presenter = nullptr;
    DumpExtension dump_extension = nullptr;
    // The simulated caps-lock state; InjectKeyDown flips it and WithCaps copies it into posted
    // modifiers.
    bool caps = false;
    std::string script_name;
    // Lines still to run, without blank and # lines; ScriptActive is simply whether this is
    // non-empty.
    std::deque<ScriptLine> script;
    std::vector<std::string> script_reports;
};

// A function-local static, so the state is built on first use and does not depend on the order in
// which other globals are constructed.
Hooks& H() {
    static Hooks hooks;
    return hooks;
}

// Walks from the window up through its parents, since one disabled ancestor blocks input to
// everything below it. The walk ends where Find yields nothing, so an unknown handle counts as
// enabled; MouseTarget checks the handle first.
bool ChainEnabled(Handle h) {
    for (WindowRec* w = Find(h); w; w = Find(w->parent))
        if (w->style & kDisabled) return false;
    return true;
}

// The caller's caps-lock bit is dropped and replaced by the tracked state, so injected input
// agrees with earlier caps-lock presses.
unsigned WithCaps(unsigned mods) {
    return (mods & ~static_cast<unsigned>(kModCapsLock)) | (H().caps ? kModCapsLock : 0u);
}

// Alt has no flag here; it reaches the receiver only through the modifiers that are passed to Post
// separately.
std::uintptr_t MouseKeys(unsigned mods, bool left_down) {
    std::uintptr_t keys = left_down ? std::uintptr_t{kMkLButton} : 0u;
    if (mods & kModShift) keys |= kMkShift;
    if (mods & kModControl) keys |= kMkControl;
    return keys;
}

// Where mouse input for WINDOW goes: the capture window takes it; a hidden or disabled target
// takes nothing.
Handle MouseTarget(Handle window, const char* routine) {
    if (!Need(window, routine)) return 0;
    if (!IsVisible(window)) {
        Fail(std::string(routine) + ": window " + std::to_string(window) + " is hidden");
        return 0;
    }
    if (!ChainEnabled(window)) {
        Fail(std::string(routine) + ": window " + std::to_string(window) + " is disabled");
        return 0;
    }
    // The window itself comes back even while another one holds the capture; PostClick does the
    // redirecting. A hidden or disabled window is therefore refused before capture is considered.
    return window;
}

bool PostClick(Handle target, Point client, unsigned mods, bool dbl) {
    mods = WithCaps(mods);
    // Read once, so the whole press and release sequence goes to the same window.
    Handle cap = Capture();
    auto post = [&](int code, bool left_down) {
        Handle to = cap ? cap : target;
        // The point is given in the target's client coordinates and must be converted to those of
        // the capture window when that one receives it.
        Point p = cap ? MapPoint(target, cap, client) : client;
        Post(to, code, MouseKeys(mods, left_down), PackPoint(p.x, p.y), mods);
    };
    post(kLButtonDown, true);
    post(kLButtonUp, false);
    if (dbl) {
        // A double click is posted as down, up, second press, up. The second press is a
        // double-click message only for a class that asks for them, otherwise a plain button down.
        // ClassExists is tested first so that the subscript is not applied to a missing class.
        post(ClassExists(ClassName(target)) && S().classes[Lower(ClassName(target))].info.double_clicks ? kLButtonDblClk
                                                                                                       : kLButtonDown,
             true);
        post(kLButtonUp, false);
    }
    return true;
}

// Answers 0 when there is neither a focus nor an active window; the key routines report that as an
// error.
Handle KeyTarget() {
    Handle f = Focus();
    return f ? f : Active();
}

// Escaping line ends and tabs keeps a window's text on one line of the dump, and escaped quotes
// keep its end recognisable.
std::string Quote(std::string_view s) {
    std::string r = "\"";
    for (char c : s) {
        switch (c) {
        case '"': r += "\\\""; break;
        case '\\': r += "\\\\"; break;
        case '\n': r += "\\n"; break;
        case '\r': r += "\\r"; break;
        case '\t': r += "\\t"; break;
        default: r += c;
        }
    }
    return r + "\"";
}

// Writes a window before its children, two blanks deeper per level: its own line, then list lines,
// menu, the extension's text and finally the child windows. A handle that no longer exists adds
// nothing.
void DumpOne(Handle h, int indent, std::string& out) {
    WindowRec* w = Find(h);
    if (!w) return;
    std::string pad(static_cast<std::size_t>(indent) * 2, ' ');
    const Rect& r = w->rect;
    out += pad + S().classes[w->class_key].info.name + " #" + std::to_string(w->id) + " " + Quote(w->text) + " (" +
           std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
    // Looks at the window's own style only, so a visible child of a hidden parent is not marked
    // hidden.
    if (!(w->style & kVisible)) out += " hidden";
    if (w->style & kDisabled) out += " disabled";
    if (Focus() == h) out += " focus";
    if (w->style & kDefPushButton) out += " default";
    if (Active() == h) out += " active";
    if (w->default_id) out += " defid=" + std::to_string(w->default_id);
    if (w->check) out += " check=" + std::to_string(w->check);
    out += "\n";
    // The flag is set by ListOf, so list contents show up only for windows whose list state has
    // been asked for.
    if (w->has_list) {
        const ListState& l = w->list;
        for (std::size_t i = 0; i < l.lines.size(); ++i) {
            out += pad + "  - " + Quote(l.lines[i]);
            // The selection vector may be shorter than the lines; a line beyond its end counts as
            // not selected.
            if (i < l.selected.size() && l.selected[i]) out += " selected";
            if (static_cast<int>(i) == l.current) out += " current";
            out += "\n";
        }
    }
    out += MenuDump(h, indent + 1);
    if (H().dump_extension) out += H().dump_extension(h, indent + 1);
    // Iterates over a copy, so a change to the child list during the recursion cannot invalidate
    // the loop.
    for (Handle c : std::vector<Handle>(w->children)) DumpOne(c, indent + 1, out);
}

// ----- scripts -----

void ScriptReport(int line, const std::string& text) {
    std::string r = H().script_name + ":" + std::to_string(line) + ": " + text;
    H().script_reports.push_back(r);
    std::fprintf(stderr, "window layer: %s\n", r.c_str());
}

// Splits at blanks; a double-quoted run (with \" and \\) stays in its word, quotes included.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::string cur;
    // The second flag tells whether a word has begun, so a run of several blanks yields no empty
    // words, while "" in quotes still counts as one.
    bool in_quotes = false, any = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (in_quotes) {
            cur += c;
            // A backslash takes the next character along with it, so \" does not end the quoted
            // run. Both characters are kept; decoding is left to Unquote or Unescape.
            if (c == '\\' && i + 1 < line.size()) {
                cur += line[++i];
            } else if (c == '"') {
                in_quotes = false;
            }
        } else if (c == ' ' || c == '\t') {
            if (any) words.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
            any = true;
            if (c == '"') in_quotes = true;
        }
    }
    // Picks up the last word, including one whose quote was never closed, which then runs to the
    // end of the line.
    if (any) words.push_back(cur);
    return words;
}

bool Unquote(const std::string& s, std::string& out) {
    // The length test refuses a single quote character, which would otherwise serve as both first
    // and last.
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
    out.clear();
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        // The bound leaves the closing quote alone: a backslash directly before it is copied as it
        // stands.
        if (s[i] == '\\' && i + 2 < s.size()) {
            ++i;
            out += s[i] == 'n' ? '\n' : s[i];   // \n: a line break (a box's text of several lines)
            continue;
        }
        out += s[i];
    }
    return true;
}

// Searches depth first: a child is compared before its descendants, and those before the child's
// next sibling. With equal texts, a match deep under the first child therefore wins over the
// second child. The text must match exactly, letter case included.
Handle FindByText(Handle root, const std::string& text) {
    for (Handle c : Children(root)) {
        if (Text(c) == text) return c;
        if (Handle d = FindByText(c, text)) return d;
    }
    return 0;
}

// Resolves a window path; "" on success, else what is wrong.
std::string Resolve(const std::string& path, Handle& out) {
    // The path is first cut at slashes outside quotes, then walked from the first step down. For
    // *"/"OK" style paths the quotes and escapes stay in the steps, because Unquote needs them.
    std::vector<std::string> steps;
    std::string cur;
    bool in_quotes = false;
    for (std::size_t i = 0; i < path.size(); ++i) {
        char c = path[i];
        if (c == '"') in_quotes = !in_quotes;
        // An escaped pair is copied whole, so an escaped quote, which was toggled just above only
        // if it stood unescaped, does not end the quoted part.
        if (c == '\\' && in_quotes && i + 1 < path.size()) {
            cur += c;
            cur += path[++i];
            continue;
        }
        if (c == '/' && !in_quotes) {
            steps.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // Pushed even when empty, so there is at least one step to index; a trailing slash leaves an
    // empty step that is refused below.
    steps.push_back(cur);
    Handle h = 0;
    std::string text;
    const std::string& first = steps[0];
    if (first == "*") {
        h = Active();
        if (!h) return "no active window";
    } else if (first == ".") {
        h = Focus();
        if (!h) return "no window has the focus";
    } else if (Unquote(first, text)) {
        // Among windows with the same title the first visible one is chosen, and a hidden one only
        // when none is visible.
        for (Handle t : Children(0))
            if (Text(t) == text && (!h || (IsVisible(t) && !IsVisible(h)))) h = t;
        if (!h) return "no top-level window " + first;
    } else {
        return "a window path starts with *, . or a quoted title, not " + first;
    }
    for (std::size_t i = 1; i < steps.size(); ++i) {
        const std::string& step = steps[i];
        Handle next = 0;
        if (step.size() > 1 && step[0] == '#') {
            char* end = nullptr;
            long id = std::strtol(step.c_str() + 1, &end, 10);
            // The whole rest of the step must be a number: "#12" is accepted and "#12x" is
            // refused.
            if (*end != '\0') return "bad child id " + step;
            next = FindById(h, static_cast<int>(id));
        } else if (Unquote(step, text)) {
            next = FindByText(h, text);
        } else {
            return "bad window step " + step;
        }
        if (!next) return "no window " + path;
        h = next;
    }
    // Written only on success, so on failure the caller's handle keeps its earlier value.
    out = h;
    return "";
}

// Tries names first, then a single letter or digit, then function keys, then a decimal key code.
// The order matters for digits: "5" is the digit key, code 53, while "05" is key code 5 and "13"
// is key code 13. KEY is left alone on failure.
bool ParseKey(const std::string& word, int& key) {
    std::string w = Lower(word);
    static const std::pair<const char*, int> names[] = {
        {"return", kKeyReturn}, {"enter", kKeyReturn}, {"tab", kKeyTab}, {"escape", kKeyEscape},
        {"esc", kKeyEscape}, {"space", kKeySpace}, {"back", kKeyBack}, {"backspace", kKeyBack},
        {"delete", kKeyDelete}, {"insert", kKeyInsert}, {"home", kKeyHome}, {"end", kKeyEnd},
        {"pageup", kKeyPageUp}, {"pagedown", kKeyPageDown}, {"left", kKeyArrowLeft}, {"right", kKeyArrowRight},
        {"up", kKeyArrowUp}, {"down", kKeyArrowDown}, {"shift", kKeyShift}, {"ctrl", kKeyControl},
        {"alt", kKeyAlt}, {"capslock", kKeyCapsLock}, {"help", kKeyHelp}};
    for (auto& [name, code] : names)
        if (w == name) {
            key = code;
            return true;
        }
    if (w.size() == 1 && std::isalnum(static_cast<unsigned char>(w[0]))) {
        // Letter keys use the code of the capital, so "a" gives 65; a capital in typed text needs
        // InjectText instead.
        key = std::toupper(static_cast<unsigned char>(w[0]));
        return true;
    }
    if (w.size() >= 2 && w[0] == 'f' && std::isdigit(static_cast<unsigned char>(w[1]))) {
        int n = std::atoi(w.c_str() + 1);
        if (n >= 1 && n <= 16) {
            // Function keys have consecutive codes: f12 is kKeyF1 + 11. Above f16 the word is
            // refused.
            key = kKeyF1 + n - 1;
            return true;
        }
        return false;
    }
    if (!w.empty() && std::isdigit(static_cast<unsigned char>(w[0]))) {
        char* end = nullptr;
        long n = std::strtol(w.c_str(), &end, 10);
        if (*end == '\0' && n > 0 && n < 256) {
            key = static_cast<int>(n);
            return true;
        }
    }
    return false;
}

// Modifier words from index FROM on; "" or what is wrong.
std::string ParseMods(const std::vector<std::string>& words, std::size_t from, unsigned& mods) {
    mods = 0;
    for (std::size_t i = from; i < words.size(); ++i) {
        std::string w = Lower(words[i]);
        if (w == "shift") mods |= kModShift;
        else if (w == "ctrl" || w == "control") mods |= kModControl;
        else if (w == "alt") mods |= kModAlt;
        else return "unknown modifier \"" + words[i] + "\"";
    }
    return "";
}

bool ParseInt(const std::string& s, int& v) {
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success. Where long has 32 bits, an
    // overflowing number comes back as 2147483647, which the range test alone would let through.
    errno = 0;
    long n = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0' || errno != 0 || n < -2147483647L || n > 2147483647L) return false;
    v = static_cast<int>(n);
    return true;
}

// \n becomes a line break and \t a tab; any other escaped character stands for itself. A backslash
// at the very end is kept.
std::string Unescape(std::string_view s) {
    std::string r;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[++i];
            r += n == 'n' ? '\n' : n == 't' ? '\t' : n;
        } else {
            r += s[i];
        }
    }
    return r;
}

// Carries out one line; "" or what is wrong.
std::string RunLine(const std::string& line) {
    // The first word exists because LoadScriptText queues no blank lines.
    std::vector<std::string> words = Words(line);
    const std::string verb = Lower(words[0]);
    auto need = [&](std::size_t n) { return words.size() >= n; };
    Handle h = 0;
    unsigned mods = 0;
    std::string err;
    // Clears earlier errors so that done() reports one raised by this line and not a leftover.
    ClearError();
    auto done = [&](bool ok) { return ok ? std::string() : (LastError().empty() ? verb + " failed" : LastError()); };
    if (verb == "click" || verb == "dblclick") {
        if (!need(2)) return verb + " needs a window";
        // The modifiers are parsed only once the path has resolved, so the first error found is
        // the one returned.
        if (!(err = Resolve(words[1], h)).empty() || !(err = ParseMods(words, 2, mods)).empty()) return err;
        return done(verb == "click" ? InjectClick(h, mods) : InjectDoubleClick(h, mods));
    }
    if (verb == "click-at") {
        int x = 0, y = 0;
        if (!need(4) || !ParseInt(words[2], x) || !ParseInt(words[3], y)) return "click-at needs a window, x and y";
        if (!(err = Resolve(words[1], h)).empty() || !(err = ParseMods(words, 4, mods)).empty()) return err;
        return done(InjectClickAt(h, {x, y}, mods));
    }
    if (verb == "click-screen") {
        int x = 0, y = 0;
        if (!need(3) || !ParseInt(words[1], x) || !ParseInt(words[2], y)) return "click-screen needs x and y";
        if (!(err = ParseMods(words, 3, mods)).empty()) return err;
        return done(InjectScreenClick({x, y}, mods));
    }
    if (verb == "key" || verb == "keydown" || verb == "keyup") {
        int key = 0;
        if (!need(2) || !ParseKey(words[1], key)) return "unknown key \"" + (need(2) ? words[1] : "") + "\"";
        if (!(err = ParseMods(words, 2, mods)).empty()) return err;
        return done(verb == "key" ? InjectKey(key, mods) : verb == "keydown" ? InjectKeyDown(key, mods) : InjectKeyUp(key, mods));
    }
    if (verb == "type") {
        // The text is cut from the raw line rather than from the words, which keeps its blanks and
        // quotes: "type" followed by two blanks and "a" types a blank and an a. This relies on the
        // line starting with the verb, which LoadScriptText ensures by trimming.
        std::size_t at = words[0].size();   // the text starts after the verb and one blank
        std::string text = at + 1 < line.size() ? line.substr(at + 1) : std::string();
        return done(InjectText(Unescape(text)));
    }
    if (verb == "select" || verb == "dblselect") {
        int index = 0;
        if (!need(3) || !ParseInt(words[2], index)) return verb + " needs a window and a line number";
        if (!(err = Resolve(words[1], h)).empty() || !(err = ParseMods(words, 3, mods)).empty()) return err;
        return done(InjectListSelect(h, index, mods, verb == "dblselect"));
    }
    if (verb == "answer") {
        if (!need(2)) return "answer needs a button";
        // "default" maps to 0, which MessageBox turns into the box's own default button.
        static const std::pair<const char*, int> buttons[] = {{"ok", kIdOk}, {"cancel", kIdCancel}, {"abort", kIdAbort},
                                                               {"retry", kIdRetry}, {"ignore", kIdIgnore}, {"yes", kIdYes},
                                                               {"no", kIdNo}, {"default", 0}};
        std::string b = Lower(words[1]);
        for (auto& [name, id] : buttons)
            if (b == name) {
                PushAnswer({id, ""});
                return "";
            }
        int id = 0;
        // A plain number is accepted as a button id too; whether the box offers it is checked only
        // when the box takes the answer.
        if (ParseInt(b, id) && id >= 0) {
            PushAnswer({id, ""});
            return "";
        }
        return "unknown button \"" + words[1] + "\"";
    }
    if (verb == "answer-text") {
        std::size_t at = words[0].size();
        PushAnswer({kIdOk, at + 1 < line.size() ? Unescape(line.substr(at + 1)) : std::string()});
        return "";
    }
    if (verb == "menu") {
        if (!need(3)) return "menu needs a window and an entry";
        if (!(err = Resolve(words[1], h)).empty()) return err;
        std::vector<std::string> path;
        // Each further word is one entry of the menu path; an entry that contains blanks must be
        // quoted, and loses its quotes here.
        for (std::size_t i = 2; i < words.size(); ++i) {
            std::string wd = words[i];
            if (wd.size() >= 2 && wd.front() == '"' && wd.back() == '"') wd = Unescape(wd.substr(1, wd.size() - 2));
            path.push_back(wd);
        }
        return done(ChooseMenuPath(h, path));
    }
    if (verb == "focus") {
        if (!need(2)) return "focus needs a window";
        if (!(err = Resolve(words[1], h)).empty()) return err;
        SetFocus(h);
        return "";
    }
    if (verb == "close") {
        if (!need(2)) return "close needs a window";
        if (!(err = Resolve(words[1], h)).empty()) return err;
        return done(Post(h, kClose));
    }
    if (verb == "quit") {
        int code = 0;
        if (need(2) && !ParseInt(words[1], code)) return "quit takes a number";
        PostQuit(code);
        return "";
    }
    return "unknown event \"" + words[0] + "\"";
}

}  // namespace

namespace detail {

// Replacing the whole object drops answers, records, script and reports together, along with the
// presenter, the dump extension and the caps-lock state.
void ResetHooks() {
    Hooks& h = H();
    h = Hooks();
}

bool ScriptStep() { return RunScriptLine(); }

}  // namespace detail

// ----- injection -----

bool InjectClick(Handle window, unsigned mods) {
    if (!MouseTarget(window, "InjectClick")) return false;
    // Clicks the middle of the client area, in whole pixels: 75 by 23 gives (37, 11).
    Rect c = ClientRect(window);
    return PostClick(window, {c.Width() / 2, c.Height() / 2}, mods, false);
}

bool InjectClickAt(Handle window, Point client, unsigned mods) {
    if (!MouseTarget(window, "InjectClickAt")) return false;
    return PostClick(window, client, mods, false);
}

bool InjectScreenClick(Point screen, unsigned mods) {
    // A capture window takes precedence over whatever lies under the point, so a drag can be
    // continued outside it.
    Handle target = Capture() ? Capture() : WindowAt(screen);
    if (!target) {
        Fail("InjectScreenClick: no window at (" + std::to_string(screen.x) + "," + std::to_string(screen.y) + ")");
        return false;
    }
    if (!MouseTarget(target, "InjectScreenClick")) return false;
    return PostClick(target, ScreenToClient(target, screen), mods, false);
}

bool InjectDoubleClick(Handle window, unsigned mods) {
    if (!MouseTarget(window, "InjectDoubleClick")) return false;
    Rect c = ClientRect(window);
    return PostClick(window, {c.Width() / 2, c.Height() / 2}, mods, true);
}

bool InjectKeyDown(int key, unsigned mods) {
    Handle t = KeyTarget();
    if (!t) {
        Fail("InjectKeyDown: no window has the focus");
        return false;
    }
    // Flipped before posting, so the caps-lock press itself already carries the new state; the
    // release does not flip it again.
    if (key == kKeyCapsLock) H().caps = !H().caps;
    return Post(t, kKeyDown, static_cast<std::uintptr_t>(key), 1, WithCaps(mods));
}

bool InjectKeyUp(int key, unsigned mods) {
    Handle t = KeyTarget();
    if (!t) {
        Fail("InjectKeyUp: no window has the focus");
        return false;
    }
    return Post(t, kKeyUp, static_cast<std::uintptr_t>(key), 1, WithCaps(mods));
}

// No release is sent when the press fails. The target is looked up again for the release, so it
// may differ from the press if the focus has moved.
bool InjectKey(int key, unsigned mods) { return InjectKeyDown(key, mods) && InjectKeyUp(key, mods); }

bool InjectText(std::string_view text) {
    Handle t = KeyTarget();
    if (!t) {
        Fail("InjectText: no window has the focus");
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            // A CR LF pair counts as one line end, so it presses Return once.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            InjectKey(kKeyReturn);
        } else if (c == '\t') {
            InjectKey(kKeyTab);
        } else {
            // Ordinary characters are sent as character messages alone, without key down or up.
            // The cast keeps a byte above 127 from being sign-extended.
            Post(t, kChar, static_cast<unsigned char>(c), 1, WithCaps(0));
        }
    }
    return true;
}

int ListItemHeight(Handle list) { return CurrentFontProvider().Metrics(FontSpecOf(FontOf(list))).height; }

bool InjectListSelect(Handle list, int index, unsigned mods, bool double_click) {
    ListState* l = ListOf(list);
    if (!l) return false;
    if (index < 0 || index >= static_cast<int>(l->lines.size())) {
        Fail("InjectListSelect: the list has no line " + std::to_string(index));
        return false;
    }
    if (!MouseTarget(list, "InjectListSelect")) return false;
    int h = ListItemHeight(list);
    // the lines of a drop-down list stand below its closed box
    int below = 0, top = l->top;
    // A closed drop-down is first opened by a click on its box; the line wanted is then counted
    // from DropTop instead of the current top.
    if (ClassName(list) == "combobox") {
        below = ClientRect(list).Height();
        if (!Find(list)->dropped) {
            PostClick(list, {2, below / 2}, 0, false);   // open it first
            top = l->DropTop();
        }
    }
    return PostClick(list, {2, below + (index - top) * h + h / 2}, mods, double_click);
}

// ----- answers and boxes -----

void PushAnswer(const Answer& answer) { H().answers.push_back(answer); }

// Removes the answer it hands over, so one answer serves one box; with none queued ANSWER is left
// unchanged.
bool TakeAnswer(Answer& answer) {
    if (H().answers.empty()) return false;
    answer = H().answers.front();
    H().answers.pop_front();
    return true;
}

std::size_t PendingAnswers() { return H().answers.size(); }

namespace {

const char* ButtonText(int id) {
    switch (id) {
    case kIdOk: return "OK";
    case kIdCancel: return "Cancel";
    case kIdYes: return "&Yes";
    case kIdNo: return "&No";
    case kIdRetry: return "&Retry";
    case kIdAbort: return "&Abort";
    default: return "&Ignore";
    }
}

const char* IconName(unsigned kind) {
    switch (kind & kBoxIconMask) {
    case kBoxIconError: return "error";
    case kBoxIconQuestion: return "question";
    case kBoxIconWarning: return "warning";
    case kBoxIconInformation: return "information";
    default: return "";
    }
}

// TEXT broken into lines at its line ends and, where a line is wider than WIDTH, between words (a
// word wider than WIDTH keeps a line of its own). Answers the lines joined by "\n" and their count
// and widest width.
std::string WrapText(FontProvider& fp, const FontSpec& font, const std::string& text, int width, int& lines,
                     int& widest) {
    std::string out;
    lines = 0;
    widest = 0;
    // Finishes one output line: trailing blanks are dropped before measuring, so they do not widen
    // the box.
    auto put = [&](std::string l) {
        while (!l.empty() && l.back() == ' ') l.pop_back();
        out += (lines++ ? "\n" : "") + l;
        widest = std::max(widest, fp.TextWidth(font, l));
    };
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        std::string cur;
        std::size_t i = 0;
        while (i < l.size()) {
            // Searching from i + 1 makes each piece carry its leading blank: "ab cd" splits into
            // "ab" and " cd".
            std::size_t j = l.find(' ', i + 1);
            if (j == std::string::npos) j = l.size();
            std::string next = cur + l.substr(i, j - i);
            // The test for a non-empty line lets a word wider than WIDTH go in alone instead of
            // putting out an empty line first.
            if (!cur.empty() && fp.TextWidth(font, next) > width) {
                put(cur);
                std::size_t k = l.find_first_not_of(' ', i);
                next = k == std::string::npos ? "" : l.substr(k, j - k);
            }
            cur = next;
            i = j;
        }
        put(cur);
    }
    // An empty text still gives one empty line, so the box has a text area of normal height.
    if (lines == 0) put("");
    return out;
}

// The box as a modal dialog of the layer's controls: an icon, the text wrapped to at most half the
// desktop's width, and a row of buttons. The owner's top-level window is disabled while it runs.
// Escape answers Cancel where the box has it (an OK box: OK); closing answers Cancel, else the last
// button. Answers the button, or -1 when the loop ended without one.
int RunBoxDialog(const BoxRecord& rec, const std::vector<int>& buttons, int def) {
    FontProvider& fp = CurrentFontProvider();
    const FontId text_font = (rec.kind & kBoxFixedFont) ? kAnsiFixedFont : 0;
    FontSpec font = FontSpecOf(text_font);
    int line = fp.Metrics(font).height;
    Rect d = DesktopRect();
    int text_w = 0, lines = 0;
    // lines in columns (the fixed-width font) may take the whole desktop's width
    const int wrap_w = text_font ? d.Width() - 110 : d.Width() / 2 - 110;
    const std::string wrapped = WrapText(fp, font, rec.text, std::max(160, wrap_w), lines, text_w);
    const int bw = 75, bh = line + 10, gap = 8;
    // The last button has no gap after it: three buttons take 3 * 83 - 8 = 241 pixels.
    int row_w = static_cast<int>(buttons.size()) * (bw + gap) - gap;
    // The 70 covers the text's left edge at 56, the right margin of 12 and 2 to spare; the 40 is
    // 16 above the text, 12 between text and buttons and 12 below. With one 16-pixel line the
    // client is 82 high, so the buttons start at 44, just under the icon.
    int cw = std::max(text_w + 70, row_w + 24), ch = lines * line + bh + 40;
    DialogInfo info;
    info.title = rec.caption;
    Rect frame = FrameForClient({0, 0, cw, ch}, kCaption | kSysMenu, false, false);
    int fw = frame.Width(), fh = frame.Height();
    // Right and bottom are computed from the rounded left and top, so the frame keeps its exact
    // size when the halves are uneven.
    info.rect = {(d.Width() - fw) / 2, (d.Height() - fh) / 2, (d.Width() - fw) / 2 + fw, (d.Height() - fh) / 2 + fh};
    info.style = kCaption | kSysMenu | kVisible;
    // Holds only the windows this call disabled itself, so one that was already disabled stays so
    // afterwards.
    std::vector<Handle> disabled;
    if ((rec.kind & kBoxTaskModal) && rec.owner == 0)
        for (Handle t : Children(0))
            if (IsVisible(t) && IsEnabled(t) && Enable(t, false)) disabled.push_back(t);
    // Captures locals by reference, so it must not be used after this function returns; the modal
    // loop runs entirely within it.
    auto proc = [&](Handle h, int code, std::uintptr_t wp, std::intptr_t) -> std::intptr_t {
        if (code == kInitDialog) {
            auto child = [&](const char* cls, int id, Rect r, std::uint32_t style, std::string text) {
                CreateInfo ci;
                ci.class_name = cls;
                ci.text = std::move(text);
                ci.style = style | kChild | kVisible;
                ci.rect = r;
                ci.parent = h;
                ci.id = id;
                return Create(ci);
            };
            child("static", 20, {12, 12, 44, 44}, kIcon, IconName(rec.kind));
            const Handle text = child("static", 21, {56, 16, cw - 12, 16 + lines * line}, 0, wrapped);
            if (text_font) SetFont(text, text_font);
            int x = (cw - row_w) / 2, y = ch - bh - 12;
            for (std::size_t i = 0; i < buttons.size(); ++i, x += bw + gap)
                child("button", buttons[i], {x, y, x + bw, y + bh}, kTabStop | (i == 0 ? std::uint32_t{kGroup} : 0u),
                      ButtonText(buttons[i]));
            SetDefaultId(h, def);
            SetFocus(FindById(h, def));
            return 0;
        }
        const bool has_cancel = std::find(buttons.begin(), buttons.end(), kIdCancel) != buttons.end();
        if (code == kClose) {
            EndDialog(h, has_cancel ? kIdCancel : buttons.back());
            return 1;
        }
        if (code == kCommand) {
            int id = CommandIdOf(wp);
            // Escape and closing answer Cancel only when the box offers it (an OK box: OK)
            if (id == kIdCancel && !has_cancel)
                id = buttons.size() == 1 ? buttons[0] : 0;
            // An id that is no button of the box leaves it open. Escape in a Yes/No box becomes 0
            // above and so does nothing, whereas closing that box answers No.
            if (std::find(buttons.begin(), buttons.end(), id) != buttons.end()) EndDialog(h, id);
            return 1;
        }
        return 0;
    };
    std::intptr_t r = RunModalDialog(rec.owner ? TopLevelOf(rec.owner) : 0, info, proc, 0);
    // A window may have been destroyed while the box ran, so each is looked up before it is
    // enabled again.
    for (Handle t : disabled)
        if (Find(t)) Enable(t, true);
    return r > 0 ? static_cast<int>(r) : -1;
}

}  // namespace

// Answers come from the first source that applies: the presenter, then a queued answer, then a
// dialog on screen. The dialog is run only with a display or while script lines remain; otherwise
// the default button is returned at once, so an unattended run does not block.
int MessageBox(Handle owner, std::string_view text, std::string_view caption, unsigned kind) {
    std::vector<int> buttons;
    switch (kind & kBoxButtonsMask) {
    case kBoxOkCancel: buttons = {kIdOk, kIdCancel}; break;
    case kBoxAbortRetryIgnore: buttons = {kIdAbort, kIdRetry, kIdIgnore}; break;
    case kBoxYesNoCancel: buttons = {kIdYes, kIdNo, kIdCancel}; break;
    case kBoxYesNo: buttons = {kIdYes, kIdNo}; break;
    case kBoxRetryCancel: buttons = {kIdRetry, kIdCancel}; break;
    default: buttons = {kIdOk}; break;
    }
    std::size_t def = (kind & kBoxDefault3) ? 2 : (kind & kBoxDefault2) ? 1 : 0;
    // A default position the box does not have falls back to the first button, such as the second
    // button of an OK box.
    if (def >= buttons.size()) def = 0;
    // Starts out as the default button, not answered; the branches below change that only when a
    // real answer arrives. An owner that does not exist is recorded as 0.
    BoxRecord rec{kind, std::string(caption), std::string(text), Find(owner) ? owner : 0, buttons[def], false};
    if (H().presenter) {
        rec.answer = H().presenter(rec.owner, text, caption, kind);
        rec.answered = true;
    } else if (Answer a; TakeAnswer(a)) {
        int b = a.button == 0 ? buttons[def] : a.button;
        bool offered = false;
        for (int x : buttons) offered = offered || x == b;
        if (offered) {
            rec.answer = b;
            rec.answered = true;
        } else {
            // The unsuitable answer has already left the queue, so the next box gets the one after
            // it.
            LoopReport("message box " + Quote(caption) + " has no button " + std::to_string(b) +
                       "; it took its default");
        }
    } else if (!Headless() || ScriptActive()) {
        // shown as a dialog: the renderer draws it, a script's clicks and keys answer it
        int b = RunBoxDialog(rec, buttons, buttons[def]);
        if (b > 0) {
            rec.answer = b;
            rec.answered = true;
        }
    }
    // Recorded only once answered, so a box opened while this one's dialog is running comes before
    // it in the list.
    H().boxes.push_back(rec);
    return rec.answer;
}

const std::vector<BoxRecord>& Boxes() { return H().boxes; }
void ClearBoxes() { H().boxes.clear(); }
// Returns the previous presenter so that a caller can put it back; null goes back to queued
// answers and the dialog.
BoxPresenter SetBoxPresenter(BoxPresenter presenter) {
    BoxPresenter old = H().presenter;
    H().presenter = presenter;
    return old;
}

// ----- dump and control state -----

std::string DumpTree(Handle root) {
    std::string out;
    if (root == 0) {
        for (Handle t : Children(0)) DumpOne(t, 0, out);
    } else {
        DumpOne(root, 0, out);
    }
    return out;
}

ListState* ListOf(Handle window) {
    WindowRec* w = Need(window, "ListOf");
    if (!w) return nullptr;
    // Asking for the state is what marks the window as a list for DumpOne. The pointer leads into
    // the window's own record and is good only while that record exists.
    w->has_list = true;
    return &w->list;
}

bool SetCheck(Handle window, int check) {
    WindowRec* w = Need(window, "SetCheck");
    if (!w) return false;
    w->check = check;
    Invalidate(window);
    return true;
}

// Uses Find, so a window that does not exist simply counts as unchecked.
int CheckOf(Handle window) {
    WindowRec* w = Find(window);
    return w ? w->check : 0;
}

DumpExtension SetDumpExtension(DumpExtension extension) {
    DumpExtension old = H().dump_extension;
    H().dump_extension = extension;
    return old;
}

// ----- scripts -----

const char* const kScriptEnvironment = "QUILLANE_TEST_WINDOWS";

void LoadScriptText(std::string_view text, std::string_view name) {
    Hooks& h = H();
    // Lines left over from an earlier script are dropped, but its reports are kept.
    h.script.clear();
    h.script_name = std::string(name);
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and # lines are skipped, so reports give the line number seen in an
        // editor.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        h.script.push_back({number, line.substr(first)});
    }
}

bool LoadScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        H().script_name = path;
        ScriptReport(0, "cannot read the script");
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    LoadScriptText(all.str(), path);
    return true;
}

bool ScriptActive() { return !H().script.empty(); }

bool RunScriptLine() {
    Hooks& h = H();
    if (h.script.empty()) return false;
    ScriptLine line = h.script.front();
    // Taken off the queue before it runs, so a nested call made while the line is carried out goes
    // on to the next line instead of repeating this one. It also means ScriptActive is already
    // false during the last line.
    h.script.pop_front();
    std::string err = RunLine(line.text);
    if (!err.empty()) ScriptReport(line.number, err);
    // True means a line was used up, even if it failed; false means the script has ended.
    return true;
}

const std::vector<std::string>& ScriptReports() { return H().script_reports; }

bool LoadScriptFromEnvironment() {
    const char* path = std::getenv(kScriptEnvironment);
    // An unset or empty variable gives false without a report, unlike a path that cannot be read.
    if (!path || !*path) return false;
    return LoadScript(path);
}

}  // namespace quillane::win
