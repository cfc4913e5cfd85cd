// Fuzz harness: a profile file from outside. Reading it must give the value or the default, and
// writing the printer setting must either refuse the file as it is or keep the value it wrote.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "cmake/fuzz/harness.h"
#include "platform/win/printer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 16384) return 0;
    quillane::fuzz::Start("win_profile");
    const std::string path =
        quillane::fuzz::WriteScratch("profile.ini", std::string_view(reinterpret_cast<const char*>(data), size));
    quillane::win::SetProfilePath(path);
    const std::string before = quillane::win::GetProfileString("windows", "device", ",,,");
    if (before.find_first_of("\r\n") != std::string::npos) std::abort();
    std::string error;
    if (quillane::win::WriteProfileString("windows", "device", "queue,PostScript,lp", error)) {
        if (quillane::win::GetProfileString("windows", "device", ",,,") != "queue,PostScript,lp") std::abort();
    } else if (quillane::fuzz::ReadFile(path) != std::string_view(reinterpret_cast<const char*>(data), size)) {
        std::abort();   // a refused file is left as it was
    }
    return 0;
}

extern "C" void QuillaneFuzzSeeds(const char* dir) {
    quillane::fuzz::WriteFile(std::string(dir) + "/plain", "[windows]\ndevice=office,PostScript,lp\n");
    quillane::fuzz::WriteFile(std::string(dir) + "/sections",
                              "; settings\n[other]\nkey=value\n\n[Windows]\nport=x\nDEVICE = folder,PostScript,/tmp\n");
}
