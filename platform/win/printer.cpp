// platform/win/printer.cpp: the profile file, the print queue and document folders, and the
// printer device context that keeps text pages and writes them as PostScript.
#include "platform/win/printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <system_error>

extern char** environ;

namespace quillane::win {
namespace fs = std::filesystem;

namespace {

// StartPage opens a page, PrinterTextOut adds to CURRENT, and EndPage moves it into PAGES; only
// ended pages appear in the document.
struct PrintDoc {
    std::vector<std::string> pages;   // PostScript of each ended page
    std::string current;              // the page being drawn
    bool page_open = false;
};

struct PrinterContext {
    std::string driver, device, port;
    PrinterPage page;
    std::string document;
    bool doc_open = false;
    PrintDoc doc;
    // DeliverDocument clears this before each delivery, so it describes the last one ended by
    // EndDoc.
    std::string error;
};

struct PrinterState {
    DocumentWriter writer = nullptr;   // nullptr: write(2)
    std::string profile_path;   // "" = the usual place
    PrintQueueCommands commands;
    PrinterPage page;
    std::map<PrinterDc, std::unique_ptr<PrinterContext>> contexts;
    // Starts at 1 because CreatePrinterDc answers 0 for failure; it only counts up, so the number
    // of a deleted context does not come to mean another one before a reset.
    PrinterDc next = 1;
};
PrinterState state;

std::string Lower(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

std::string Trim(std::string_view s) {
    std::size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return "";
    std::size_t e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

// ----- profile -----

enum class LineKind { kOther, kSection, kKey, kBad };
// Sorts one line and takes it apart. Names are lowered so that look-ups ignore letter case, while
// values keep theirs. The first '=' splits, so "A = b=c" gives "a" and "b=c". NAME and VALUE are
// changed only where the kind has them: a caller must look at the answer before using either.
LineKind Classify(const std::string& line, std::string& name, std::string& value) {
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '#') return LineKind::kOther;
    if (t[0] == '[') {
        // A lone "[" fails here, since its last character is the bracket itself; "[]" passes as a
        // section with an empty name.
        if (t.back() != ']') return LineKind::kBad;
        name = Lower(Trim(t.substr(1, t.size() - 2)));
        return LineKind::kSection;
    }
    std::size_t eq = t.find('=');
    if (eq == std::string::npos || eq == 0) return LineKind::kBad;
    name = Lower(Trim(t.substr(0, eq)));
    value = Trim(t.substr(eq + 1));
    return LineKind::kKey;
}

// The file's lines; false when it cannot be read or is damaged. A missing file is read as empty.
bool ReadProfile(std::vector<std::string>& lines, bool& exists) {
    lines.clear();
    const std::string path = ProfilePath();
    std::error_code ec;
    exists = fs::exists(path, ec);
    // A file that is plainly absent counts as an empty profile. When the check itself fails, the
    // answer is false, so that WriteProfileString doesn't replace a file that could not be looked
    // at.
    if (!exists) return !ec;
    if (!fs::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return false;
    std::string all = ss.str();
    if (all.find('\0') != std::string::npos) return false;
    // Lines end at LF, CR LF or a lone CR: no value ever holds a line end.
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find_first_of("\r\n", start);
        if (end == std::string::npos) end = all.size();
        lines.push_back(all.substr(start, end - start));
        // CR LF is skipped as one line end: in "a\r\nb" the first line ends at 1 and the next
        // begins at 3. At the end of the text the comparison fails and START passes the size,
        // which ends the loop.
        start = end + (all.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    std::string name, value;
    // One bad line condemns the whole file: readers then get their default, and writers refuse to
    // touch it.
    for (const std::string& l : lines)
        if (Classify(l, name, value) == LineKind::kBad) return false;
    return true;
}

// ----- commands -----

// Runs ARGV (no shell) with standard input from /dev/null and standard output and error into
// OUTPUT; the exit status, or -1 with ERROR when it could not be started.
int Run(const std::vector<std::string>& argv, std::string& output, std::string& error) {
    output.clear();
    int fds[2];
    if (pipe(fds) != 0) {
        error = std::strerror(errno);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries these actions out in the order added. Both ends of the pipe may be closed
    // only after its write end has been copied to standard output and error.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> args;
    // The pointers lead into ARGV's strings, which have to stay unchanged until the spawn call
    // returns.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its own write end; otherwise the read loop would never see the end
    // of the output.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        // posix_spawnp returns the error number itself, so the message is made from rc and not
        // from errno.
        error = argv[0] + ": " + std::strerror(rc);
        return -1;
    }
    char buf[4096];
    for (;;) {
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n > 0) {
            // Past this size output is still read but dropped, so that a talkative child does not
            // block on a full pipe. The test comes before the append, so the text may overshoot by
            // up to one buffer.
            if (output.size() < 65536) output.append(buf, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(fds[0]);
    int status = 0;
    // Collects the child, so that no zombie remains; a wait broken off by a signal is taken up
    // again.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            error = argv[0] + ": " + std::strerror(errno);
            return -1;
        }
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    error = argv[0] + ": ended by signal " + std::to_string(WTERMSIG(status));
    // The shells' way of reporting a signal: signal 9 gives 137. The result is positive, so
    // ToQueue treats it as a refusal and not as a command that could not be started.
    return 128 + WTERMSIG(status);
}

// A document name as part of a file name: "/" and NUL never appear in it.
std::string FilePart(std::string_view name) {
    // An empty name falls back to the same word StartDoc uses. The names "." and ".." need no case
    // of their own, because ToFolder adds a number and an extension.
    std::string r(name);
    for (char& c : r)
        if (c == '/' || c == '\0') c = '_';
    return r.empty() ? "Hardcopy" : r;
}

// One call may take only part of the bytes, so the rest is offered again from DONE on. An
// installed writer has to answer like write(2): the count taken, or a negative value with errno
// set, which the callers turn into their message.
bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = state.writer ? state.writer(fd, bytes.data() + done, bytes.size() - done)
                                       : write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// FOLDER must not be empty, as its last character is looked at; DeliverDocument sees to that. The
// first free number is taken, so with "a-0001.ps" present the next document "a" becomes
// "a-0002.ps".
bool ToFolder(std::string_view folder, std::string_view document, std::string_view extension,
              std::string_view bytes, std::string& file_out, std::string& error) {
    const std::string base = std::string(folder) + (folder.back() == '/' ? "" : "/") + FilePart(document);
    for (int n = 1; n <= 9999; ++n) {
        char number[8];
        std::snprintf(number, sizeof number, "-%04d", n);
        std::string path = base + number + "." + std::string(extension);
        // O_EXCL makes the test for a free number and the creation one step: an existing document
        // is never overwritten, and two programs printing at once can't get the same file. Only a
        // taken number leads on to the next; other errors end the search.
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            error = "cannot write " + path + ": " + std::strerror(errno);
            return false;
        }
        bool ok = WriteAll(fd, bytes);
        // Kept now, because close and unlink may change errno before the message is made.
        int saved = errno;
        // Some file systems report a failed write only on close, so its result counts too; an
        // earlier error keeps precedence.
        if (close(fd) != 0 && ok) {
            ok = false;
            saved = errno;
        }
        if (!ok) {
            // A partly written document is removed, which also frees its number.
            unlink(path.c_str());
            error = "cannot write " + path + ": " + std::strerror(saved);
            return false;
        }
        file_out = path;
        return true;
    }
    error = "no free document number left in " + std::string(folder);
    return false;
}

bool ToQueue(std::string_view queue, std::string_view document, std::string_view extension,
             std::string_view bytes, std::string& error) {
    const char* tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/quillane-print-XXXXXX." + std::string(extension);
    // mkstemps writes the chosen name over the six X, so it needs a writable, terminated buffer.
    // The suffix length it is given covers the dot and the extension: 3 for "ps".
    std::vector<char> name(templ.begin(), templ.end());
    name.push_back('\0');
    int fd = mkstemps(name.data(), static_cast<int>(extension.size() + 1));
    if (fd < 0) {
        error = "cannot make a scratch file for the print queue: " + std::string(std::strerror(errno));
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    // close stands first in the condition so that it runs after a failed write as well.
    ok = close(fd) == 0 && ok;
    if (!ok) {
        unlink(name.data());
        error = "cannot write a scratch file for the print queue";
        return false;
    }
    std::string output, run_error;
    // Queue and document name are separate arguments with no shell in between, so blanks and
    // quotes in them need no escaping.
    int rc = Run({state.commands.lp, "-d", std::string(queue), "-t", std::string(document), name.data()}, output,
                 run_error);
    // Run has waited for the command to end, so the scratch file goes whatever the outcome.
    unlink(name.data());
    if (rc == 0) return true;
    if (rc < 0) {
        error = "the print queue cannot be reached (" + run_error + "; install cups-client)";
    } else {
        std::string said = Trim(output);
        // Only the first line of the command's output goes into the message.
        if (std::size_t nl = said.find('\n'); nl != std::string::npos) said.resize(nl);
        error = "the print queue refused the document (lp exit " + std::to_string(rc) + (said.empty() ? "" : ": " + said) + ")";
    }
    return false;
}

// ----- PostScript -----


std::string Points(int pixels, int dpi) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", pixels * 72.0 / dpi);
    return buf;
}

// The measures are given for 300 dpi and scaled with rounding to nearest: a height of 42 becomes
// 84 at 600 dpi. The descent is what the ascent leaves of the height, so the two always add up to
// it after rounding. Average and maximum width agree because Courier has a fixed pitch of 0.6 of
// its size, about 25 for 42.
TextMetrics MetricsFor(const PrinterPage& page) {
    TextMetrics m;
    auto scale = [&](int v) { return (v * page.dpi + 150) / 300; };
    m.height = scale(42);
    m.ascent = scale(33);
    m.descent = m.height - m.ascent;
    m.internal_leading = 0;
    m.external_leading = scale(8);
    m.average_width = m.max_width = scale(25);
    return m;
}

// Puts the header and setup around the pages ended so far; a page still open is left out. The
// page's dpi is a divisor here and must not be 0.
std::string Document(const PrinterContext& c) {
    const std::string w = Points(c.page.width, c.page.dpi), h = Points(c.page.height, c.page.dpi);
    std::string ps = "%!PS-Adobe-3.0\n%%Creator: quillane\n%%Title: " + c.document + "\n%%Pages: " +
                     std::to_string(c.doc.pages.size()) + "\n%%BoundingBox: 0 0 " +
                     std::to_string(c.page.width * 72 / c.page.dpi) + " " +
                     std::to_string(c.page.height * 72 / c.page.dpi) + "\n%%EndComments\n%%BeginProlog\n" +
                     "/T { moveto show } bind def\n%%EndProlog\n%%BeginSetup\n<< /PageSize [" + w + " " + h +
                     "] >> setpagedevice\n%%EndSetup\n";
    const TextMetrics m = MetricsFor(c.page);
    for (std::size_t i = 0; i < c.doc.pages.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        // The scale makes one unit one printer pixel, so PrinterTextOut can write pixel positions
        // as they are. Since restore drops both scale and font, each page sets them again.
        ps += "%%Page: " + n + " " + n + "\nsave\n72 " + std::to_string(c.page.dpi) + " div dup scale\n/Courier findfont " +
              std::to_string(m.height) + " scalefont setfont\n" + c.doc.pages[i] + "restore\nshowpage\n";
    }
    return ps + "%%Trailer\n%%EOF\n";
}

// The pointer stays good until the context is deleted or the state is reset; an unknown number, 0
// included, gives nullptr.
PrinterContext* Find(PrinterDc dc) {
    auto it = state.contexts.find(dc);
    return it == state.contexts.end() ? nullptr : it->second.get();
}

}  // namespace

// ----- profile -----

std::string ProfilePath() {
    // A path set by SetProfilePath wins, then XDG_CONFIG_HOME if it is absolute, then HOME, and
    // last the current folder. The environment is read at each call, so a change takes effect at
    // once.
    if (!state.profile_path.empty()) return state.profile_path;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/quillane/profile.ini";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/quillane/profile.ini";
}

void SetProfilePath(std::string path) { state.profile_path = std::move(path); }

// The first match in the file wins, and a section appearing twice is read as one. A key present
// with an empty value gives "" and not DEF; DEF also stands in for a file that can't be read.
std::string GetProfileString(std::string_view section, std::string_view key, std::string_view def) {
    std::vector<std::string> lines;
    bool exists = false;
    if (!ReadProfile(lines, exists)) return std::string(def);
    const std::string want_section = Lower(section), want_key = Lower(key);
    std::string current, name, value;
    for (const std::string& l : lines) {
        switch (Classify(l, name, value)) {
            case LineKind::kSection: current = name; break;
            case LineKind::kKey:
                if (current == want_section && name == want_key) return value;
                break;
            default: break;
        }
    }
    return std::string(def);
}

bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value, std::string& error) {
    const std::string path = ProfilePath();
    // A line end would split the entry in two, '=' in a key would move part of it into the value,
    // and a leading '[' would turn the entry into a section line.
    if (value.find_first_of("\r\n") != std::string_view::npos || key.find_first_of("=\r\n[") != std::string_view::npos) {
        error = "a profile value or key cannot hold a line end";
        return false;
    }
    std::vector<std::string> lines;
    bool exists = false;
    if (!ReadProfile(lines, exists)) {
        error = path + " is unreadable or damaged; it was left as it is";
        return false;
    }
    const std::string want_section = Lower(section), want_key = Lower(key);
    const std::string entry = std::string(key) + "=" + std::string(value);
    std::string current, name, v;
    long section_end = -1;   // index after the last line of the section
    bool done = false;
    // Only the section line and its keys move section_end, not blank lines or remarks. With "[a]",
    // "x=1", "", "[b]" it becomes 2, so a new key of "a" goes directly below "x=1" and above the
    // blank line.
    for (std::size_t i = 0; i < lines.size() && !done; ++i) {
        switch (Classify(lines[i], name, v)) {
            case LineKind::kSection: current = name; if (current == want_section) section_end = static_cast<long>(i) + 1; break;
            case LineKind::kKey:
                if (current == want_section) {
                    if (name == want_key) {
                        // Replaces the first match, the one GetProfileString would find. The whole
                        // line is rewritten, so the key takes the caller's letter case.
                        lines[i] = entry;
                        done = true;
                    } else {
                        section_end = static_cast<long>(i) + 1;
                    }
                }
                break;
            default: break;
        }
    }
    if (!done) {
        if (section_end >= 0) {
            lines.insert(lines.begin() + section_end, entry);
        } else {
            if (!lines.empty() && !Trim(lines.back()).empty()) lines.push_back("");
            lines.push_back("[" + std::string(section) + "]");
            lines.push_back(entry);
        }
    }
    std::string text;
    // All line ends become LF here, whichever kind the file had.
    for (const std::string& l : lines) text += l + "\n";
    std::error_code ec;
    fs::path folder = fs::path(path).parent_path();
    // A failure here needs no test of its own: the open below then fails and reports it.
    if (!folder.empty()) fs::create_directories(folder, ec);
    // The new text is written beside the profile and then renamed over it, so a reader finds
    // either the old file or the complete new one. Being in the same folder keeps both on one file
    // system, which rename requires.
    const std::string temp = path + ".new";
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    // The data has to reach the disk before the rename; otherwise a crash could leave the
    // profile's name on an incomplete file.
    bool ok = WriteAll(fd, text) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok || rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        unlink(temp.c_str());
        return false;
    }
    return true;
}

void BroadcastProfileChange(std::string_view) {}

// ----- print queue -----

PrintQueueCommands SetPrintQueueCommands(const PrintQueueCommands& commands) {
    PrintQueueCommands old = state.commands;
    state.commands = commands;
    return old;
}

std::vector<std::string> ListPrintQueues() {
    std::string output, error;
    std::vector<std::string> queues;
    if (Run({state.commands.lpstat, "-e"}, output, error) != 0) return queues;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        line = Trim(line);
        // Names with a comma are left out because ReadPrinterSetting splits its setting at commas;
        // lines with blanks are not taken for queue names.
        if (!line.empty() && line.find_first_of(" \t,") == std::string::npos) queues.push_back(line);
    }
    return queues;
}

bool IsPrintPort(std::string_view port) { return port == "lp" || (!port.empty() && port[0] == '/'); }

// FILE_OUT is filled only for a folder; after printing to a queue it stays empty.
bool DeliverDocument(std::string_view queue, std::string_view port, std::string_view document,
                     std::string_view extension, std::string_view bytes, std::string& file_out, std::string& error) {
    file_out.clear();
    error.clear();
    if (port == "lp") return ToQueue(queue, document, extension, bytes, error);
    if (!port.empty() && port[0] == '/') return ToFolder(port, document, extension, bytes, file_out, error);
    error = "\"" + std::string(port) + "\" is neither lp nor a folder";
    return false;
}

// ----- printer device context -----

PrinterPage SetPrinterPage(const PrinterPage& page) {
    PrinterPage old = state.page;
    state.page = page;
    return old;
}

// The page is copied into the context, so a later SetPrinterPage affects only contexts made after
// it.
PrinterDc CreatePrinterDc(std::string_view driver, std::string_view device, std::string_view port) {
    if (driver.empty() || device.empty() || !IsPrintPort(port)) return 0;
    auto c = std::make_unique<PrinterContext>();
    c->driver = driver;
    c->device = device;
    c->port = port;
    c->page = state.page;
    PrinterDc id = state.next++;
    state.contexts[id] = std::move(c);
    return id;
}

// A document still open goes with its context and is not delivered.
bool DeletePrinterDc(PrinterDc dc) { return state.contexts.erase(dc) > 0; }

TextMetrics PrinterTextMetrics(PrinterDc dc) {
    PrinterContext* c = Find(dc);
    return c ? MetricsFor(c->page) : TextMetrics{};
}
int PrinterVertRes(PrinterDc dc) {
    PrinterContext* c = Find(dc);
    return c ? c->page.height : 0;
}
int PrinterHorzRes(PrinterDc dc) {
    PrinterContext* c = Find(dc);
    return c ? c->page.width : 0;
}

int StartDoc(PrinterDc dc, std::string_view document) {
    PrinterContext* c = Find(dc);
    if (!c || c->doc_open) return 0;
    c->document = document.empty() ? "Hardcopy" : std::string(document);
    // The previous document's pages are dropped only here, so PrinterPostScript can still show
    // them after EndDoc.
    c->doc = PrintDoc{};
    c->doc_open = true;
    return 1;
}

int StartPage(PrinterDc dc) {
    PrinterContext* c = Find(dc);
    if (!c || !c->doc_open || c->doc.page_open) return 0;
    c->doc.page_open = true;
    c->doc.current.clear();
    return 1;
}

bool PrinterTextOut(PrinterDc dc, int x, int y, std::string_view text) {
    PrinterContext* c = Find(dc);
    if (!c || !c->doc.page_open) return false;
    const TextMetrics m = MetricsFor(c->page);
    // Y counts down from the top of the page to the top of the text, while PostScript wants the
    // baseline counted up from the bottom. With height 3300, y = 100 and ascent 33 that is 3167.
    // The text comes first because T's moveto takes the two numbers off the stack and leaves it
    // for show.
    c->doc.current += PrintLiteral(text) + " " + std::to_string(x) + " " + std::to_string(c->page.height - y - m.ascent) + " T\n";
    return true;
}

int EndPage(PrinterDc dc) {
    PrinterContext* c = Find(dc);
    if (!c || !c->doc.page_open) return 0;
    c->doc.pages.push_back(std::move(c->doc.current));
    // A moved-from string has no promised content, so it is emptied explicitly.
    c->doc.current.clear();
    c->doc.page_open = false;
    return 1;
}

int EndDoc(PrinterDc dc) {
    PrinterContext* c = Find(dc);
    if (!c || !c->doc_open) return 0;
    if (c->doc.page_open) EndPage(dc);
    // The document counts as ended before it is delivered, so StartDoc works again even after a
    // failed delivery; PrinterError then tells the reason.
    c->doc_open = false;
    std::string file;
    if (!DeliverDocument(c->device, c->port, c->document, "ps", Document(*c), file, c->error)) return 0;
    return 1;
}

// Drops all pages, ended or open, and delivers nothing.
int AbortDoc(PrinterDc dc) {
    PrinterContext* c = Find(dc);
    if (!c || !c->doc_open) return 0;
    c->doc = PrintDoc{};
    c->doc_open = false;
    return 1;
}

// The reference leads into the context and ends with it; copy the text before deleting the
// context.
const std::string& PrinterError(PrinterDc dc) {
    static const std::string none;
    PrinterContext* c = Find(dc);
    return c ? c->error : none;
}

std::string PrinterPostScript(PrinterDc dc) {
    PrinterContext* c = Find(dc);
    return c ? Document(*c) : std::string();
}

PrinterPage CurrentPrinterPage() { return state.page; }

// An inch is 25.4 mm; both sides are multiplied by ten to stay in whole numbers, and dpi * 5
// rounds to nearest. 2480 pixels at 300 dpi: 631420 / 3000 = 210.
int PageMillimetres(int pixels, int dpi) {
    return dpi > 0 ? static_cast<int>((static_cast<long long>(pixels) * 254 + dpi * 5) / (dpi * 10)) : 0;
}

DocumentWriter SetDocumentWriter(DocumentWriter writer) {
    DocumentWriter old = state.writer;
    state.writer = writer;
    return old;
}

// The setting reads "name,driver,port", split at the first two commas, so any further comma
// belongs to the port. With fewer than two commas the fields stay empty and the setting counts as
// missing. SETTING may be partly filled when the answer is false.
bool ReadPrinterSetting(PrinterSetting& setting, std::string& reason) {
    setting = PrinterSetting{};
    const std::string value = GetProfileString("windows", "device", ",,,");
    if (value.size() > kPrinterSettingRoom) {
        reason = "the printer setting is longer than " + std::to_string(kPrinterSettingRoom) + " characters";
        return false;
    }
    const std::size_t c1 = value.find(',');
    const std::size_t c2 = c1 == std::string::npos ? std::string::npos : value.find(',', c1 + 1);
    if (c2 != std::string::npos) {
        setting.name = value.substr(0, c1);
        setting.driver = value.substr(c1 + 1, c2 - c1 - 1);
        setting.port = value.substr(c2 + 1);
    }
    if (setting.name.empty() || setting.driver.empty() || setting.port.empty()) {
        reason = "no printer is set up (the setting needs a name, a driver and a port)";
        return false;
    }
    std::error_code ec;
    // A port other than lp must be an absolute path; the disk is asked only then, and through the
    // error code, so that a failed look-up counts as no folder and throws nothing.
    if (setting.port != "lp" && (setting.port[0] != '/' || !fs::is_directory(setting.port, ec))) {
        reason = "the printer port \"" + setting.port + "\" is neither lp nor an existing folder";
        return false;
    }
    return true;
}

// Deletes all contexts as well and starts their numbers at 1 again, so numbers kept from before
// must not be used.
void ResetPrinterForTests() { state = PrinterState{}; }

}  // namespace quillane::win
