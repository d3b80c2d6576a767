// place_name.h: place names for the large nets that tests write.
#pragma once

#include <string>

// "p" and four base-36 digits: five characters, the longest place name,
// for up to 36^4 places.
inline std::string placeName(int q) {
    const char* digits = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string s = "p0000";
    for (int i = 4; i >= 1; --i, q /= 36)
        s[i] = digits[q % 36];
    return s;
}
