#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each for a bounded time,
# several at once. Fails when a target reports a finding.
#
#   fuzz/run.sh [-t SECONDS] [-j PARALLEL] [-s SEED] [TARGET...]
#   fuzz/run.sh -b
#
# TARGET: read_ctlk run_ctlk read_ctl run_ctl read_tctl run_tctl (default:
# all). SEED (default 1) is libFuzzer's random seed, printed with each
# target's result: the same seed and corpus replay a run. Seeds are the .net
# files of examples/ and tests/; each target's corpus grows in
# fuzz/corpus-TARGET/ from one run to the next. Logs go to build-fuzz/logs/,
# inputs that fail to build-fuzz/findings/. With -b it builds everything in
# build-fuzz/ (the tests too, all under the sanitizers) and runs nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
parallel=$(nproc)
randomSeed=1
buildOnly=0
while getopts "t:j:s:b" opt; do
    case $opt in
    t) seconds=$OPTARG ;;
    j) parallel=$OPTARG ;;
    s) randomSeed=$OPTARG ;;
    b) buildOnly=1 ;;
    *) sed -n '6,7p' "$0" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
targets=("$@")
[ ${#targets[@]} -gt 0 ] ||
    targets=(read_ctlk run_ctlk read_ctl run_ctl read_tctl run_tctl)

build=build-fuzz
# optimised, with debug lines and with asserts
CC=clang CXX=clang++ cmake -S . -B $build -DFUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g" >/dev/null
if [ $buildOnly -eq 1 ]; then
    exec cmake --build $build -j "$(nproc)"
fi
cmake --build $build -j "$(nproc)" --target "${targets[@]}" >/dev/null

# Seeds of each program: its own examples and golden cases; the symbolic
# checkers also take each other's files, which their readers refuse
# somewhere inside.
shopt -s nullglob
seeds_of() {
    case $1 in
    ctlk | ctl) echo examples/ctlkcheck/*.net examples/ctlcheck/*.net \
                     tests/ctlkcheck/*.net tests/ctlcheck/*.net ;;
    tctl) echo examples/tctlcheck/*.net tests/tctlcheck/*.net ;;
    esac
}

# Node rows: "index op left right", or "number cmp bound op left right".
row_of() {
    case $1 in
    tctl) echo '[0-9]+ [^ ]+ -?[0-9]+' ;;
    *) echo '[0-9]+' ;;
    esac
}
unary_ops() {
    case $1 in
    tctl) echo not AG EF AF ;;
    *) echo not EX EG EF AX AF AG DeadL Ka1 EA DA CA ;;
    esac
}
binary_ops="and or Rarrow EU AU"

# Each seed, and its variants with every operator in place of the operators
# of the same arity in its formulas, so that whole runs meet every operator.
mkdir -p $build/logs $build/findings
for program in ctlk ctl tctl; do
    dir=$build/seeds/$program
    rm -rf "$dir" && mkdir -p "$dir"
    row=$(row_of $program)
    unary=$(unary_ops $program)
    for seed in $(seeds_of $program); do
        name=$(basename "$seed" .net)
        cp "$seed" "$dir/$name.net"
        for op in $unary $binary_ops; do
            case " $unary " in
            *" $op "*) kind="K[a-z][0-9]+|${unary// /|}" ;;
            *) kind=${binary_ops// /|} ;;
            esac
            sed -E "s/^($row) ($kind) /\1 $op /" "$seed" >"$dir/$name-$op.net"
            cmp -s "$seed" "$dir/$name-$op.net" && rm "$dir/$name-$op.net"
        done
    done
done

run_one() {
    local target=$1 program=${1#*_}
    local seeds=$build/seeds/$program corpus=fuzz/corpus-$target
    mkdir -p "$corpus"
    UBSAN_OPTIONS=print_stacktrace=1 "$build/fuzz/$target" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -seed="$randomSeed" \
        -dict="fuzz/$program.dict" -print_final_stats=1 \
        -artifact_prefix="$build/findings/$target-" \
        "$corpus" "$seeds" >"$build/logs/$target.log" 2>&1
}

failed=0
pids=()
names=()
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
        sleep 1
    done
    run_one "$target" &
    pids+=($!)
    names+=("$target")
done
for i in "${!pids[@]}"; do
    target=${names[$i]}
    log=$build/logs/$target.log
    if wait "${pids[$i]}"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1)
        echo "fuzz $target: seed $randomSeed, $runs runs, $cov, no finding"
    else
        failed=1
        echo "fuzz $target: seed $randomSeed, FINDING (see $log)"
        grep -E '^(==[0-9]+==ERROR|SUMMARY|finding:|.*runtime error)' "$log" |
            head -5 || true
    fi
done
exit $failed
