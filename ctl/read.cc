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
bool placeRest(Scanner& in, int q) {
    if (!in.flag(p[q].marked, "a token"))
        return false;
    int c = in.getNonBlank();
    in.unget();
    if (c == '@' || c == EOF || std::isdigit(c) || c == '+' || c == '-')
        return true;
    return in.fail("unexpected " + charText(c) + " after the token of place " +
                   p[q].name + ": a place row is a number, a name and a token");
}

}  // namespace

bool readTokenNet(Scanner& in) {
    return readTransitions(in) && readPlaces(in, "tokens", placeRest) &&
           checkArcs(in) && readFormulas(in) && checkFormulas(in, false);
}
