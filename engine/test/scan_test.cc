// The reading conventions against hostile bytes: NUL bytes, endless words
// and files, control bytes and long tokens in messages. Each refusal is one
// line, short and free of raw control bytes, on the line of the offence.

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "fixture.h"

namespace {

const std::string kNet = "T postset\nt0 0. 1.\n@\nP tokens\n0 p0 1\n1 p1 0\n"
                         "@\nF latter_formula\n1 p0 0 0\n@\n";

std::string withAt(std::string text, const std::string& at,
                   const std::string& put) {
    return text.replace(text.find(at), at.size(), put);
}

struct BytesCase {
    const char* name;
    std::string text;
    const char* error;
};

const BytesCase kBytesCases[] = {
    {"NUL in a header word", withAt(kNet, "P tokens", std::string("P\0x", 3)),
     "net:4: the file holds a NUL byte"},
    {"NUL at the start of a row", withAt(kNet, "1 p1", std::string("\0", 1)),
     "net:6: the file holds a NUL byte"},
    {"NUL after the last section, which is never read",
     kNet + "trailing words\n" + std::string("\0", 1),
     "net:12: the file holds a NUL byte"},
    {"an endless header word", std::string(70000, 'x'),
     "net:1: a word is longer than 65536 characters: "
     "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\""},
    {"control bytes of a name, escaped",
     withAt(kNet, "t0 0.", "t\x1b]0;xy\x07 0."),
     "net:2: transition name \"t\\x1b]0;xy\\x07\" is longer than 7 "
     "characters"},
    {"a long token, cut",
     withAt(kNet, "t0 0.", "t0 " + std::string(50, 'y') + "."),
     "net:2: expected a place number, found "
     "\"yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy...\""},
    {"a backslash in a name", withAt(kNet, "t0 0. 1.", "t\\0 9. 1."),
     "net:2: pre list of transition t\\\\0: place 9 is not a place of the "
     "net (0..1)"},
    {"a byte beyond ASCII, escaped", withAt(kNet, "0 p0 1", "0 p0 \xff"),
     "net:5: expected a token, found \"\\xff\""},
};

TEST(Scanner, HostileBytes) {
    SectionsChecker checker;
    for (const BytesCase& c : kBytesCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusalOf(checker, c.text),
                  std::string("engine: ") + c.error + "\n");
    }
}

// A file longer than the bound is refused as soon as the bound is passed,
// on the line reached, however the reader would go on.
TEST(Scanner, FileBound) {
    struct Case {
        long long bound;
        const char* error;              // "" when accepted
    };
    const long long size = kNet.size();
    const Case cases[] = {
        {size, ""},
        {size - 1, "engine: net:10: the file is larger than "},
        {20, "engine: net:3: the file is larger than 20 bytes\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bound);
        std::ostringstream err;
        Scanner in(kNet, "engine", "net", err, c.bound);
        SectionsChecker checker;
        Model model;
        bool ok = checker.read(in, model) && in.finish();
        EXPECT_EQ(ok, *c.error == '\0');
        EXPECT_EQ(err.str().compare(0, std::strlen(c.error), c.error), 0)
            << err.str();
    }
}

// One character of put-back keeps lines, words and the end of the file as
// they were.
TEST(Scanner, PutBack) {
    std::ostringstream err;
    Scanner in("ab\n  \ncd", "engine", "net", err);
    EXPECT_EQ(in.get(), 'a');
    EXPECT_EQ(in.get(), 'b');
    EXPECT_EQ(in.get(), '\n');
    in.unget();
    EXPECT_EQ(in.currentLine(), 1);
    EXPECT_EQ(in.getNonBlank(), 'c');
    EXPECT_EQ(in.line(), 3);
    EXPECT_EQ(in.get(), 'd');
    EXPECT_EQ(in.get(), EOF);
    in.unget();
    EXPECT_EQ(in.getNonBlank(), EOF);
    EXPECT_EQ(in.line(), 3);            // the last line that holds anything
    EXPECT_TRUE(in.finish());
    EXPECT_EQ(err.str(), "");
}

}  // namespace
