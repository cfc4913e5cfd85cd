// Fuzz harness: selection data from another program (first byte: 0 UTF8_STRING, else STRING), and
// the same bytes as a key's lookup text. The layer's text that comes out is valid UTF-8 without NUL
// bytes, every LF has its CR, and it goes out again as it came in, less the CR of each CR LF.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "cmake/fuzz/harness.h"
#include "platform/win/x11input/x11input.h"
#include "platform/win/x11input/x11internal.h"

namespace {

using namespace quillane::win::x11input;

void CheckLayerText(const std::string& text) {
    std::string valid;
    detail::AppendUtf8(text, valid);
    if (valid != text || text.find('\0') != std::string::npos) std::abort();
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 16384) return 0;
    quillane::fuzz::Start("x11_clipboard");
    std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    TextTarget target = data[0] == 0 ? TextTarget::kUtf8String : TextTarget::kString;
    std::string text = FromSelection(target, bytes);
    CheckLayerText(text);
    // out again: CR LF back to LF, the rest as it was
    std::string out = ToUtf8String(text), expect;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) expect += text[i];
    if (out != expect) std::abort();
    if (ToLatin1String(text).size() > out.size()) std::abort();
    for (const Input& in : TranslateKey({true, 0x20ac, 0, bytes}))
        if (in.code != quillane::win::kChar || in.wp < 32 || in.wp == 127 || in.wp > 255) std::abort();
    return 0;
}

extern "C" void QuillaneFuzzSeeds(const char* dir) {
    static const char utf8[] = "\0line one\nl\xc3\xa9gne \xe2\x82\xac\r\nend";
    quillane::fuzz::WriteFile(std::string(dir) + "/utf8", std::string(utf8, sizeof utf8 - 1));
    quillane::fuzz::WriteFile(std::string(dir) + "/latin1", "\x01" "caf\xe9\nna\xefve\n");
}
