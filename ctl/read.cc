// read.cc: the token-net file of ctlcheck. Takes the file's text; leaves t,
// p, phi, CTLK and formulaCount. Nothing after the formulas is read.
//
// Layout: transitions up to "postset", rows until '@'; places up to
// "tokens", rows of number, name and initial token (0 or 1) until '@';
// formulas.

#include <cctype>

#include "ctl.h"

namespace {

// A row ends with its token: what follows is the next row's number or the
// closing '@'; anything else would be a label column or an extra field.
bool rowEnd(Scanner& in, int q) {
    int c = in.getNonBlank();
    in.unget();
    if (c == '@' || c == EOF || std::isdigit(c) || c == '+' || c == '-')
        return true;
    return in.fail("unexpected " + charText(c) + " after the token of place " +
                   p[q].name + ": a place row is a number, a name and a token");
}

bool readPlaces(Scanner& in) {
    if (!in.skipTo("tokens"))
        return false;
    for (;;) {
        int c = in.getNonBlank();
        if (c == '@')
            break;
        if (c == EOF)
            return in.fail("place rows have no closing '@'");
        in.unget();
        int q;
        if (!readPlaceRow(in, q) || !in.flag(p[q].marked, "a token") ||
            !rowEnd(in, q))
            return false;
    }
    return checkPlaceNumbers(in);
}

}  // namespace

bool readTokenNet(Scanner& in) {
    return readTransitions(in) && readPlaces(in) && checkArcs(in) &&
           readFormulas(in) && checkFormulas(in, false);
}
