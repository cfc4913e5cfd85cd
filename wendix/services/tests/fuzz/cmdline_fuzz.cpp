// Fuzz harness: a command line from outside (the input's first line) and an argument file (the
// rest), read as the program reads them at start, then every known argument asked for by name,
// as a text, an integer and through the computational code's routines.
#include <cstdio>
#include <string>
#include <vector>

#include "cmake/fuzz/harness.h"
#include "wendix/services/cmdline.h"

using namespace quillane;

namespace {

const char* const kNames[] = {
    "EXECUTABLE", "HEADER", "PREFIX", "NAME", "STATUS", "ARGFILE", "INTERFACE", "COMPANY-NAME",
    "DISPLAY-DEVICE", "DISPLAY-COLOUR", "PLOT-COLOUR", "PLOT-FORMAT", "PLOT-PAGE-SIZE",
    "PLOT-ORIENTATION", "READ-SUPERELEMENT", "WRITE-SUPERELEMENT", "COMMAND-FILE", "FORCED-EXIT",
    "MENUFILE", "HELPFILE", "ARGINFO", "STRUCTURE-TYPE", "EYEDIR-X", "EYEDIR-Y", "EYEDIR-Z",
    "PROGRAM", "VERSION", "MODE", "PARENT-NETADDR", "PARENT-NODE", "NETDEBUG", "WINDOW-SIZE",
    "PRINT-FORMFEED", "INPUT-FILE", "ARG1", "ARG2", "ARG3", "L", "LINE", "PRINT-PAGESIZE", "P", ""};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Start("cmdline");
    if (size > 8192) return 0;
    auto [line, file] = fuzz::SplitFirstLine(fuzz::Text(data, size));
    // An argument file named on the line itself must stay a file of this harness: no devices.
    for (const char* place : {"/dev", "/proc", "/sys"})
        if (line.find(place) != std::string_view::npos) return 0;
    CmdLineReset();
    const std::string path = fuzz::WriteScratch("quillane.arg", file);
    std::vector<std::string> texts{"quillane", std::string(line) + " /ARGFILE=" + path};
    // The arguments as they come from a Linux argument vector, split at blanks and joined again.
    std::vector<std::string> words;
    for (std::size_t at = 0; at < line.size();) {
        std::size_t end = line.find(' ', at);
        if (end == std::string_view::npos) end = line.size();
        if (end > at) words.emplace_back(line.substr(at, end - at));
        at = end + 1;
    }
    std::vector<const char*> argv{"quillane"};
    for (const auto& w : words) argv.push_back(w.c_str());
    (void)CmdLineJoin(static_cast<int>(argv.size()), argv.data());

    ParseCmdLine(2, texts, "QUILLANE");
    for (const char* name : kNames) {
        int status = 0;
        (void)GetArgText(name, status);
        (void)GetArgInt(name, status);
        (void)IsArgGiven(name);
        std::int32_t value = 0, st = 0;
        AIARGN(name, value, st);
        std::string text(16, ' ');
        AIARGT(name, text, st);
        if (text.size() != 16) fuzz::Finding("AIARGT changed the size of its text", int(text.size()));
    }
    (void)CmdLineArgs();
    return 0;
}
