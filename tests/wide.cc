// wide: writes a token net of 1100 places, each filled and emptied by a
// transition of its own: all 2^1100 markings are reachable, a count beyond
// the range of a double.

#include <cstdio>

int main() {
    const int places = 1100;
    std::printf("wide net: transitions name preset postset\n");
    for (int q = 0; q < places; ++q)
        std::printf("on%d . %d.\noff%d %d. .\n", q, q, q, q);
    std::printf("@\nplaces: index name tokens\n");
    for (int q = 0; q < places; ++q)
        std::printf("%d p%d 0\n", q, q);
    std::printf("@\nF1: AG EF p0 latter_formula\n"
                "1 p0 0 0\n2 EF 0 1\n3 AG 0 2\n#\n"
                "F2: p0 or p1 latter_formula\n1 p1 0 0\n2 p0 1 0\n@\n");
    return 0;
}
