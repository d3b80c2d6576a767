// read.cc: the token-net file of ctlcheck. Takes the file through a
// Scanner; leaves the model. Nothing after the formulas is read.
//
// Layout: transitions up to "postset", rows until '@'; places up to
// "tokens", rows of number, name and initial token (0 or 1) until '@';
// formulas.

#include <cctype>

#include "ctl.h"

bool readTokenNet(Scanner& in, Model& model) {
    // A row ends with its token: what follows is the next row's number or
    // the closing '@'; anything else would be a label column or an extra
    // field.
    auto placeRest = [&](Scanner& row, int q) {
        place& pl = model.places[q];
        if (!row.flag(pl.marked, "a token"))
            return false;
        int c = row.getNonBlank();
        row.unget();
        if (c == '@' || c == EOF || std::isdigit(c) || c == '+' || c == '-')
            return true;
        return row.fail("unexpected " + charText(c) +
                       " after the token of place " + shown(pl.name) +
                       ": a place row is a number, a name and a token");
    };
    ListedPlaces listed;
    return readTransitions(in, model, listed) &&
           readPlaces(in, model, "tokens", placeRest, listed) &&
           readFormulas(in, model) && checkFormulas(in, model, false);
}
