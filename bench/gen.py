#!/usr/bin/env python3
"""Scalable 1-safe nets for the benchmarks, in both file formats.

    gen.py FAMILY N OUTDIR     writes OUTDIR/FAMILY-N.ctlk.net (labelled net,
                               for ctlkcheck) and OUTDIR/FAMILY-N.ctl.net
                               (token net, for ctlcheck)
    gen.py --expect FAMILY N   prints the expected marking count as %g

Families (N >= 2):
    philo   N dining philosophers: think, left fork held, eating; N forks.
            4N places, 3N transitions. Markings: trace(M^N), M the 3x3
            transfer matrix of neighbouring states (eating forbids the right
            neighbour to hold its left fork).
    mutex   round-robin mutual exclusion: N processes idle, waiting or
            critical, one token passed around the ring; a waiting process
            enters with the token and gives it back on leaving.
            4N places, 4N transitions. Markings: 3N * 2^(N-1).
    cycles  N independent two-place cycles a_i <-> b_i. 2N places,
            2N transitions. Markings: 2^N.
    ring    one token on a ring of N places, N transitions. Markings: N.
            At N = 40000 the net has the full 40000 places and transitions.

Each family gets three CTL formulas (AG, EF, EG) and three CTLK formulas
(K inside AG, AU, CA over EA); agent i % 1999 + 1 observes the places of
component i (a list holds at most 1999 agents; for the ring: agent 1 the
first half, agent 2 the rest), and the group is agents 1 and 2. Place
names are a kind prefix and a base-36 index, so that they start with 'p'
(propositions) and stay within 5 characters.
"""

import os
import sys

# counts of the largest nets run to thousands of decimal digits
if hasattr(sys, "set_int_max_str_digits"):
    sys.set_int_max_str_digits(0)

FAMILIES = ("philo", "mutex", "cycles", "ring")


def b36(i):
    digits = "0123456789abcdefghijklmnopqrstuvwxyz"
    s = ""
    while True:
        s = digits[i % 36] + s
        i //= 36
        if i == 0:
            return s


class Net:
    """Places (name, marked, agent), transitions (pre, post) and formulas,
    each formula a list of rows (text, left, right) with 1-based children."""

    def __init__(self):
        self.places = []
        self.index = {}
        self.transitions = []
        self.ctl = []
        self.ctlk = []

    def place(self, name, marked, agent):
        assert len(name) <= 5 and name[0] == "p", name
        self.index[name] = len(self.places)
        self.places.append((name, marked, agent))

    def trans(self, pre, post):
        self.transitions.append(([self.index[q] for q in pre],
                                 [self.index[q] for q in post]))

    def write(self, path, labelled):
        agents = sorted({a for _, _, a in self.places})
        out = ["transitions: name preset postset"]
        for i, (pre, post) in enumerate(self.transitions):
            out.append("t%d %s. %s." % (i, ",".join(map(str, pre)),
                                         ",".join(map(str, post))))
        out.append("@")
        if labelled:
            out.append("A " + ",".join("a%d" % a for a in agents) + ".")
            out.append("places: index name marked label")
            for q, (name, marked, agent) in enumerate(self.places):
                out.append("%d %s %d a%d." % (q, name, marked, agent))
        else:
            out.append("places: index name tokens")
            for q, (name, marked, _) in enumerate(self.places):
                out.append("%d %s %d" % (q, name, marked))
        out.append("@")
        formulas = self.ctlk if labelled else self.ctl
        label = "CTLK" if labelled else "CTL"
        for j, (title, rows) in enumerate(formulas):
            out.append("%s%d: %s latter_formula" % (label, j + 1, title))
            for i, (text, left, right) in enumerate(rows):
                assert len(text) <= 7, text
                out.append("%d %s %d %d" % (i + 1, text, left, right))
            out.append("#" if j + 1 < len(formulas) else "@")
        if labelled:
            out.append("A a1,a2.")
        with open(path, "w") as f:
            f.write("\n".join(out) + "\n")


class Formula:
    """Builds the rows of one formula tree, children before parents."""

    def __init__(self):
        self.rows = []

    def node(self, text, left=0, right=0):
        self.rows.append((text, left, right))
        return len(self.rows)

    def __getattr__(self, op):
        # f.AG(x) adds a unary node, f.AU(l, r) a binary one; f.And is "and"
        op = "and" if op == "And" else op

        def make(*args):
            if len(args) == 1:
                return self.node(op, 0, args[0])
            return self.node(op, args[0], args[1])
        return make


def formula(title, build):
    f = Formula()
    build(f)
    return (title, f.rows)


def agent(i):
    return i % 1999 + 1


def philo(n):
    net = Net()
    for i in range(n):
        a = agent(i)
        net.place("pt" + b36(i), 1, a)     # thinking
        net.place("pl" + b36(i), 0, a)     # holds its left fork
        net.place("pe" + b36(i), 0, a)     # eating
        net.place("pf" + b36(i), 1, a)     # fork i, left of philosopher i
    for i in range(n):
        j = (i + 1) % n
        t, l, e = "pt" + b36(i), "pl" + b36(i), "pe" + b36(i)
        left, right = "pf" + b36(i), "pf" + b36(j)
        net.trans([t, left], [l])
        net.trans([l, right], [e])
        net.trans([e], [t, left, right])
    e0, e1 = "pe0", "pe1"
    net.ctl = [
        formula("AG not (eat0 and eat1)",
                lambda f: f.AG(f.node("not", 0, f.And(f.node(e0),
                                                       f.node(e1))))),
        formula("EF deadlock", lambda f: f.EF(f.node("DeadL"))),
        formula("EG not eat0", lambda f: f.EG(f.node("not", 0, f.node(e0)))),
    ]
    net.ctlk = [
        formula("AG (eat0 implies Ka1 not eat1)",
                lambda f: f.AG(f.Rarrow(f.node(e0), f.Ka1(
                    f.node("not", 0, f.node(e1)))))),
        formula("A[left0 U eat0]",
                lambda f: f.AU(f.node("pl0"), f.node(e0))),
        formula("CA EA not (eat0 and eat1)",
                lambda f: f.CA(f.EA(f.node("not", 0, f.And(
                    f.node(e0), f.node(e1)))))),
    ]
    return net


def mutex(n):
    net = Net()
    for i in range(n):
        a = agent(i)
        net.place("pi" + b36(i), 1, a)     # idle
        net.place("pw" + b36(i), 0, a)     # waiting
        net.place("pc" + b36(i), 0, a)     # critical
        net.place("pk" + b36(i), 1 if i == 0 else 0, a)   # token here
    for i in range(n):
        j = (i + 1) % n
        idle, wait, crit = "pi" + b36(i), "pw" + b36(i), "pc" + b36(i)
        tok, nxt = "pk" + b36(i), "pk" + b36(j)
        net.trans([idle], [wait])
        net.trans([wait, tok], [crit])
        net.trans([crit], [idle, tok])
        net.trans([tok], [nxt])
    net.ctl = [
        formula("AG not (crit0 and crit1)",
                lambda f: f.AG(f.node("not", 0, f.And(f.node("pc0"),
                                                       f.node("pc1"))))),
        formula("AG EF crit0", lambda f: f.AG(f.EF(f.node("pc0")))),
        formula("EG not crit0",
                lambda f: f.EG(f.node("not", 0, f.node("pc0")))),
    ]
    net.ctlk = [
        formula("AG (crit0 implies Ka1 not crit1)",
                lambda f: f.AG(f.Rarrow(f.node("pc0"), f.Ka1(
                    f.node("not", 0, f.node("pc1")))))),
        formula("A[wait0 U crit0]",
                lambda f: f.AU(f.node("pw0"), f.node("pc0"))),
        formula("CA EA not (crit0 and crit1)",
                lambda f: f.CA(f.EA(f.node("not", 0, f.And(
                    f.node("pc0"), f.node("pc1")))))),
    ]
    return net


def cycles(n):
    net = Net()
    for i in range(n):
        net.place("pa" + b36(i), 1, agent(i))
        net.place("pb" + b36(i), 0, agent(i))
    for i in range(n):
        a, b = "pa" + b36(i), "pb" + b36(i)
        net.trans([a], [b])
        net.trans([b], [a])
    last = "pb" + b36(n - 1)
    net.ctl = [
        formula("AG (a0 or b0)",
                lambda f: f.AG(f.node("or", f.node("pa0"), f.node("pb0")))),
        formula("EF (b0 and b_last)",
                lambda f: f.EF(f.And(f.node("pb0"), f.node(last)))),
        formula("EG a0", lambda f: f.EG(f.node("pa0"))),
    ]
    net.ctlk = [
        formula("AG (a0 implies Ka1 a0)",
                lambda f: f.AG(f.Rarrow(f.node("pa0"), f.Ka1(
                    f.node("pa0"))))),
        formula("A[a0 U b0]", lambda f: f.AU(f.node("pa0"), f.node("pb0"))),
        formula("CA EA (a0 or b0)",
                lambda f: f.CA(f.EA(f.node("or", f.node("pa0"),
                                           f.node("pb0"))))),
    ]
    return net


def ring(n):
    net = Net()
    for i in range(n):
        net.place("p" + b36(i), 1 if i == 0 else 0, 1 if 2 * i < n else 2)
    for i in range(n):
        net.trans(["p" + b36(i)], ["p" + b36((i + 1) % n)])
    last = "p" + b36(n - 1)
    net.ctl = [
        formula("AG not (p0 and p1)",
                lambda f: f.AG(f.node("not", 0, f.And(f.node("p0"),
                                                       f.node("p1"))))),
        formula("EF p_last", lambda f: f.EF(f.node(last))),
        formula("EG not p0", lambda f: f.EG(f.node("not", 0, f.node("p0")))),
    ]
    net.ctlk = [
        formula("AG (p0 implies Ka1 p0)",
                lambda f: f.AG(f.Rarrow(f.node("p0"), f.Ka1(f.node("p0"))))),
        formula("A[not p0 U p0]",
                lambda f: f.AU(f.node("not", 0, f.node("p0")),
                               f.node("p0"))),
        formula("CA EA not (p0 and p1)",
                lambda f: f.CA(f.EA(f.node("not", 0, f.And(
                    f.node("p0"), f.node("p1")))))),
    ]
    return net


def expected(family, n):
    """The exact number of reachable markings."""
    if family == "philo":
        # states think, left, eat of neighbours (i-1, i); eat at i-1 holds
        # fork i, so i can neither hold its left fork nor eat
        m = [[1, 1, 1], [1, 1, 1], [1, 0, 0]]
        power = [[int(i == j) for j in range(3)] for i in range(3)]
        for _ in range(n):
            power = [[sum(power[i][k] * m[k][j] for k in range(3))
                      for j in range(3)] for i in range(3)]
        return sum(power[i][i] for i in range(3))
    if family == "mutex":
        # token free at one of N processes, or held by the one critical
        # process; every other process idle or waiting
        return n * 2 ** n + n * 2 ** (n - 1)
    if family == "cycles":
        return 2 ** n
    return n


def g_text(count):
    """count as printf("%g") prints it, also beyond the double range."""
    try:
        return "%g" % float(count)
    except OverflowError:
        pass
    d = str(count)
    exponent = len(d) - 1
    head, rest = d[:6], d[6:]
    up = rest and (rest[0] > "5" or (rest[0] == "5" and
                                     (rest[1:].strip("0") or
                                      int(head[-1]) % 2 == 1)))
    if up:
        head = str(int(head) + 1)
        if len(head) > 6:
            head = head[:6]
            exponent += 1
    mant = head[0]
    frac = head[1:].rstrip("0")
    if frac:
        mant += "." + frac
    return "%se+%d" % (mant, exponent)


def main(argv):
    if len(argv) == 4 and argv[1] == "--expect":
        print(g_text(expected(argv[2], int(argv[3]))))
        return 0
    if len(argv) != 4 or argv[1] not in FAMILIES:
        sys.stderr.write(__doc__)
        return 2
    family, n, outdir = argv[1], int(argv[2]), argv[3]
    if n < 2:
        sys.stderr.write("gen.py: N must be at least 2\n")
        return 2
    net = globals()[family](n)
    os.makedirs(outdir, exist_ok=True)
    base = os.path.join(outdir, "%s-%d" % (family, n))
    net.write(base + ".ctlk.net", True)
    net.write(base + ".ctl.net", False)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
