// count.cc: exact and 64-bit marking counts and their %g text. Takes the
// sums the adapter builds bottom-up over a diagram; calls no package.

#include "count.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <utility>

namespace count {

void addShifted(Nat& a, const Nat& b, int shift) {
    assert(shift >= 0);         // children lie below their parent
    if (b.empty())
        return;
    std::size_t words = shift / 64;
    int bits = shift % 64;
    std::size_t need = b.size() + words + 1;
    if (a.size() < need)
        a.resize(need, 0);
    std::uint64_t carry = 0;
    std::uint64_t spill = 0;             // bits shifted out of the last word
    for (std::size_t i = 0; i < b.size() + 1; ++i) {
        std::uint64_t w = i < b.size() ? b[i] : 0;
        std::uint64_t part = bits ? (w << bits) | spill : w;
        spill = bits ? w >> (64 - bits) : 0;
        std::size_t at = i + words;
        std::uint64_t sum = a[at] + part;
        std::uint64_t c1 = sum < part;
        std::uint64_t sum2 = sum + carry;
        carry = c1 + (sum2 < sum);
        a[at] = sum2;
    }
    for (std::size_t at = b.size() + 1 + words; carry; ++at) {
        if (at == a.size())
            a.push_back(0);
        a[at] += carry;
        carry = a[at] == 0;
    }
    while (!a.empty() && a.back() == 0)
        a.pop_back();
}

namespace {

int bitLength(const Nat& n) {
    if (n.empty())
        return 0;
    return int(n.size() - 1) * 64 + (64 - __builtin_clzll(n.back()));
}

// The nearest double (ties to even), or infinity beyond the double range.
double toDouble(const Nat& n) {
    int len = bitLength(n);
    if (len <= 64)
        return n.empty() ? 0.0 : double(n[0]);
    // the top 64 bits, and whether any bit below them is set
    int low = len - 64;
    std::size_t w = low / 64;
    int b = low % 64;
    std::uint64_t top = n[w] >> b;
    if (b)
        top |= n[w + 1] << (64 - b);
    bool sticky = b && (n[w] << (64 - b)) != 0;
    for (std::size_t i = 0; i < w && !sticky; ++i)
        sticky = n[i] != 0;
    std::uint64_t q = top >> 11;
    std::uint64_t rest = top & 0x7FF;
    if (rest > 0x400 || (rest == 0x400 && (sticky || (q & 1))))
        ++q;
    return std::ldexp(double(q), low + 11);
}

// Decimal digits of n > 0, most significant first.
std::string decimal(Nat n) {
    const std::uint64_t CHUNK = 10000000000000000000ull;  // 10^19
    std::vector<std::uint64_t> chunks;
    while (!n.empty()) {
        unsigned __int128 rem = 0;
        for (std::size_t i = n.size(); i-- > 0;) {
            unsigned __int128 cur = (rem << 64) | n[i];
            n[i] = std::uint64_t(cur / CHUNK);
            rem = cur % CHUNK;
        }
        chunks.push_back(std::uint64_t(rem));
        while (!n.empty() && n.back() == 0)
            n.pop_back();
    }
    std::string s = std::to_string(chunks.back());
    char buf[24];
    for (std::size_t i = chunks.size() - 1; i-- > 0;) {
        std::snprintf(buf, sizeof buf, "%019llu",
                      static_cast<unsigned long long>(chunks[i]));
        s += buf;
    }
    return s;
}

// %g beyond the double range from six significant digits: trailing zeros
// dropped, then e+ and the decimal exponent.
std::string exponentForm(const std::string& head, long exponent) {
    std::string mant = head.substr(0, 1);
    std::string frac = head.substr(1);
    while (!frac.empty() && frac.back() == '0')
        frac.pop_back();
    if (!frac.empty())
        mant += "." + frac;
    return mant + "e+" + std::to_string(exponent);
}

// %g of a number beyond the double range: 6 significant digits rounded to
// nearest with ties to even.
std::string hugeText(const Nat& n) {
    std::string d = decimal(n);
    int exponent = int(d.size()) - 1;
    std::string head = d.substr(0, 6);
    bool up = false;
    if (d.size() > 6) {
        char next = d[6];
        bool tail = d.find_first_not_of('0', 7) != std::string::npos;
        up = next > '5' || (next == '5' && (tail || (head[5] - '0') % 2 == 1));
    }
    if (up) {
        int i = 5;
        while (i >= 0 && head[i] == '9')
            head[i--] = '0';
        if (i < 0) {
            head = "100000";
            ++exponent;
        } else {
            ++head[i];
        }
    }
    return exponentForm(head, exponent);
}

std::string percentG(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
}

}  // namespace

std::string natText(const Nat& n) {
    double value = toDouble(n);
    return std::isinf(value) ? hugeText(n) : percentG(value);
}

Approx scaled(Approx a, long k) {
    a.e += k;
    return a;
}

Approx plus(Approx a, Approx b) {
    if (a.m == 0)
        return b;
    if (b.m == 0)
        return a;
    if (a.e < b.e)
        std::swap(a, b);
    long gap = a.e - b.e;
    long double sum = gap > 128 ? a.m : a.m + std::ldexp(b.m, int(-gap));
    int k;
    sum = std::frexp(sum, &k);
    return {sum, a.e + k};
}

std::string approxText(Approx a, long double delta) {
    if (a.m == 0)
        return "0";
    if (a.e <= 1020) {                          // well within a double
        int e = int(a.e);
        std::string lo = percentG(double(std::ldexp(a.m * (1 - delta), e)));
        std::string hi = percentG(double(std::ldexp(a.m * (1 + delta), e)));
        return lo == hi ? lo : "";
    }
    if (a.e < 1030)                             // near the double's end
        return "";
    // 10^L with L = log10(m) + e log10(2): its error grows with e
    long double L = std::log10(a.m) + a.e * std::log10(2.0L);
    long exponent = long(std::floor(L));
    long double mant = std::pow(10.0L, L - exponent);   // within [1, 10)
    long double err = delta + 2.4L * (a.e + 8) * std::ldexp(1.0L, -62);
    long lo = std::lround(mant * (1 - err) * 100000);
    long hi = std::lround(mant * (1 + err) * 100000);
    if (lo != hi)
        return "";
    if (lo == 1000000) {
        lo = 100000;
        ++exponent;
    }
    return exponentForm(std::to_string(lo), exponent);
}

}  // namespace count
