// Small file helpers of the printing tests (the window layer's and the front end's): read and write
// a whole file, and write a fake command (a shell script of the test's own) in a folder.
#pragma once
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace quillane::win::printtest {

inline std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void Spit(const std::filesystem::path& p, std::string_view text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// DIR/NAME, a script that runs BODY; its path.
inline std::string FakeCommand(const std::filesystem::path& dir, const std::string& name, const std::string& body) {
    std::filesystem::path p = dir / name;
    Spit(p, "#!/bin/sh\n" + body + "\n");
    chmod(p.c_str(), 0755);
    return p.string();
}

}  // namespace quillane::win::printtest
