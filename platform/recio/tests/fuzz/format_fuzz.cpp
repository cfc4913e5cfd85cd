// Fuzz harness: a run-time format from outside (its first line) compiled, then used to read the
// rest of the input (one record a line) into integer, real, double and text variables, both as an
// internal read and from a formatted file, and to write a few values.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "cmake/fuzz/harness.h"
#include "platform/recio/recio.h"

using namespace quillane;

namespace {

// Lines of the text (without their line ends); at most 64.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty() && lines.size() < 64) {
        auto [line, rest] = fuzz::SplitFirstLine(text);
        lines.emplace_back(line);
        text = rest;
    }
    return lines;
}

// Whether the format asks for a field or a position a million characters wide (a number after a
// letter, as in A, I, F, E, D, G and T, or before X; blanks between digits are ignored, as the
// compiler reads them). Such a field is written in full, in time that grows with its width, so
// it measures the size of what was asked for, not the reader. Repeat counts are not limited
// here: the format walk bounds what they multiply.
bool HugeField(std::string_view format) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    char before = '(';
    for (std::size_t i = 0; i < format.size();) {
        if (format[i] < '0' || format[i] > '9') {
            if (format[i] != ' ' && format[i] != '\t') before = format[i];
            ++i;
            continue;
        }
        long long n = 0;
        while (i < format.size() && ((format[i] >= '0' && format[i] <= '9') || format[i] == ' ' || format[i] == '\t')) {
            if (format[i] != ' ' && format[i] != '\t') n = std::min<long long>(n * 10 + (format[i] - '0'), 1000000);
            ++i;
        }
        const char after = i < format.size() ? format[i] : ')';
        if (n >= 1000000 && (letter(before) || after == 'X' || after == 'x')) return true;
        before = '0';
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Start("recio_format");
    if (size > 4096) return 0;
    auto [format_text, rest] = fuzz::SplitFirstLine(fuzz::Text(data, size));
    if (HugeField(format_text)) return 0;
    recio::Format format;
    if (format.compile(format_text) != 0) return 0;
    const std::vector<std::string> records = Lines(rest);

    // Internal reads into four kinds of variables, and a mix of them.
    std::array<std::int32_t, 6> ints{};
    std::array<float, 6> reals{};
    std::array<double, 6> doubles{};
    std::array<std::string, 3> texts;
    std::vector<recio::InTarget> as_ints(ints.begin(), ints.end());
    std::vector<recio::InTarget> as_reals(reals.begin(), reals.end());
    std::vector<recio::InTarget> as_doubles(doubles.begin(), doubles.end());
    std::vector<recio::InTarget> as_texts;
    for (auto& t : texts) as_texts.emplace_back(t, 12);
    std::vector<recio::InTarget> mixed{recio::InTarget(texts[0], 8), recio::InTarget(ints[0]),
                                       recio::InTarget(reals[0]), recio::InTarget(doubles[0]),
                                       recio::InTarget(texts[1], 3), recio::InTarget(doubles[1])};
    for (const auto* targets : {&as_ints, &as_reals, &as_doubles, &as_texts, &mixed}) {
        std::size_t used = 0;
        const int st = recio::decode(format, records, *targets, used);
        if (st == 0 && used > records.size() + 1) fuzz::Finding("decode used more records than given", int(used));
    }

    // The same records read from a formatted file.
    const std::string path = fuzz::WriteScratch("records.txt", rest);
    recio::OpenOptions o;
    o.file = path;
    o.status = "OLD";
    o.action = "READ";
    if (recio::open(11, o) == 0) {
        for (int k = 0; k < 4; ++k)
            if (recio::read_formatted(11, format, mixed) != 0) break;
        recio::close(11);
    }

    // Output under the same format: the values just read and a few awkward ones.
    const std::vector<recio::OutValue> values{
        recio::OutValue(ints[0]), recio::OutValue(reals[0]), recio::OutValue(doubles[0]),
        recio::OutValue(std::string_view(texts[0])), recio::OutValue(-0.0),
        recio::OutValue(1.7976931348623157e308), recio::OutValue(std::nan("")),
        recio::OutValue(std::int32_t(-2147483647 - 1)), recio::OutValue(1e-310)};
    std::vector<std::string> out;
    recio::encode(format, values, out);
    return 0;
}
