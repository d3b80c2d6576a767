// capacity: writes a token net at the capacity of the symbolic checkers:
// 40000 places and 40000 transitions. One token runs round a ring of the
// first RING places, every transition of the ring listed many times over;
// the other places are never marked and come last in the order, so every
// diagram of the run is 40000 levels deep.
//
//   capacity [places] [ring] > net

#include <cstdio>
#include <cstdlib>
#include <string>

#include "place_name.h"


int main(int argc, char** argv) {
    const int places = argc > 1 ? std::atoi(argv[1]) : 40000;
    const int ring = argc > 2 ? std::atoi(argv[2]) : 200;
    const int transitions = places;
    std::printf("capacity net: name preset postset\n");
    for (int i = 0; i < transitions; ++i)
        std::printf("t%d %d. %d.\n", i, i % ring, (i + 1) % ring);
    std::printf("@\nplaces: index name tokens\n");
    for (int q = 0; q < places; ++q)
        std::printf("%d %s %d\n", q, placeName(q).c_str(),
                    q == 0 ? 1 : 0);
    std::printf("@\n");
    std::printf("F1: the last place stays empty latter_formula\n"
                "1 %s 0 0\n2 not 0 1\n#\n", placeName(places - 1).c_str());
    std::printf("F2: EX %s latter_formula\n1 %s 0 0\n2 EX 0 1\n#\n",
                placeName(1).c_str(), placeName(1).c_str());
    std::printf("F3: %s latter_formula\n1 %s 0 0\n@\n",
                placeName(0).c_str(), placeName(0).c_str());
    return 0;
}
