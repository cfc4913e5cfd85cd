// graphics/vecdrv/postscript/vdwrite.cpp: byte output of the vector-file drivers.
#include "graphics/vecdrv/postscript/vdwrite.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

#include "wendix/services/sysserv.h"

namespace quillane {

namespace {

bool WriteAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t done = ::write(fd, bytes, size);
        if (done < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (done == 0) return false;
        bytes += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

// The descriptor written to (0 and 1 are standard output, written after what the console holds).
int Target(std::int32_t fd) {
    const int out = fd == 0 ? 1 : fd;
    if (out == 1) std::fflush(stdout);
    return out;
}

bool WriteWords(std::int32_t fd, const std::int32_t* words, std::int32_t count) {
    if (count <= 0) return true;
    const int out = Target(fd);
    char chunk[4096];
    std::size_t used = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        if (used == sizeof chunk) {
            if (!WriteAll(out, chunk, used)) return false;
            used = 0;
        }
        chunk[used++] = static_cast<char>(words[i] & 0xff);
    }
    return WriteAll(out, chunk, used);
}

}  // namespace

// A failed write is also marked on the descriptor, for the owner of the file to ask at its close.
bool VdWriteWords(std::int32_t fd, const std::int32_t* words, std::int32_t count) {
    const bool written = WriteWords(fd, words, count);
    if (!written) SyNoteWriteLost(fd);
    return written;
}

bool VdWriteBytes(std::int32_t fd, const char* bytes, std::size_t count) {
    if (count == 0) return true;
    const bool written = WriteAll(Target(fd), bytes, count);
    if (!written) SyNoteWriteLost(fd);
    return written;
}

}  // namespace quillane
