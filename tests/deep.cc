// deep: writes a labelled net with one formula of 7999 nested nodes, the
// most one formula may hold: agent 1 knows, 7997 times over, the negation
// of the negation ... of p0.

#include <cstdio>

int main() {
    std::printf("deep formula: transitions name preset postset\n"
                "t0 0. 1.\nt1 1. 0.\n@\n"
                "places: index name marked label\n"
                "0 p0 1 a1.\n1 p1 0 a1.\n@\n"
                "F: a deep one latter_formula\n1 p0 0 0\n");
    for (int i = 2; i < 7999; ++i)
        std::printf("%d not 0 %d\n", i, i - 1);
    std::printf("7999 Ka1 0 7998\n@\n");
    return 0;
}
