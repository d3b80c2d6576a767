// count.h: marking counts and their %g text. Numbers only, no package
// calls: the adapter walks a diagram and adds its counts up with these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace count {

// A natural number of any size, least significant word first, no leading
// zero words (zero is the empty vector).
using Nat = std::vector<std::uint64_t>;

// a += b * 2^shift, for shift >= 0
void addShifted(Nat& a, const Nat& b, int shift);

// printf("%g") of n; beyond the range of a double the same form: 6
// significant digits rounded to nearest with ties to even, trailing zeros
// dropped, "e+" and the decimal exponent.
std::string natText(const Nat& n);

// A count as m * 2^e, m zero or within [0.5, 1): the range of the exact
// counts with 64 bits of precision, each sum rounded once.
struct Approx {
    long double m = 0;
    long e = 0;
};

Approx scaled(Approx a, long k);        // a * 2^k
Approx plus(Approx a, Approx b);

// The text that every value within relative distance delta of a prints as,
// or "" when two of them print differently (the value lies too close to a
// rounding boundary of the text to tell from a).
std::string approxText(Approx a, long double delta);

}  // namespace count
