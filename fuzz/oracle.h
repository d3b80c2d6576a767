// oracle.h: what every harness checks beyond the sanitizers. A reader either
// accepts a text and says nothing, or refuses it with exactly one line,
// "<program>: fuzz.net:<line>: <what>", naming a line of the text, short
// and in printable ASCII whatever bytes the text holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// The file name that the harnesses give the readers.
inline const char* const FUZZ_FILE = "fuzz.net";

// Reports a broken promise on standard error and stops: libFuzzer keeps the
// input as a crash.
[[noreturn]] inline void finding(const std::string& what) {
    std::fprintf(stderr, "finding: %s\n", what.c_str());
    std::abort();
}

inline void checkVerdict(bool accepted, const std::string& err,
                         const std::string& program, const std::uint8_t* data,
                         std::size_t size) {
    if (accepted) {
        if (!err.empty())
            finding("accepted with a message: " + err);
        return;
    }
    std::string head = program + ": " + FUZZ_FILE + ":";
    if (err.compare(0, head.size(), head) != 0)
        finding("refused without a line that starts " + head + ": " + err);
    if (err.empty() || err.back() != '\n' ||
        err.find('\n') != err.size() - 1)
        finding("refused with other than one line: " + err);
    std::size_t digitsEnd = err.find_first_not_of("0123456789", head.size());
    if (digitsEnd == head.size() || err.compare(digitsEnd, 2, ": ") != 0 ||
        digitsEnd + 3 >= err.size())
        finding("refusal without a line number and a reason: " + err);
    long line = std::strtol(err.c_str() + head.size(), nullptr, 10);
    long lines = 1;
    for (std::size_t i = 0; i < size; ++i)
        lines += data[i] == '\n';
    if (line < 1 || line > lines)
        finding("refusal names line " + std::to_string(line) +
                " of a text of " + std::to_string(lines) + " lines: " + err);
    for (std::size_t i = 0; i + 1 < err.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(err[i]);
        if (c < 0x20 || c >= 0x7f)
            finding("refusal line with a raw byte " + std::to_string(c) +
                    " at " + std::to_string(i));
    }
    if (err.size() > 400)
        finding("refusal line of " + std::to_string(err.size()) + " bytes");
}
