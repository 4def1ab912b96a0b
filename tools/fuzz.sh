#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer,
# runs each for a bounded time from a scratch copy of its seed corpus (the committed corpus stays as it
# is) and fails on any crash, hang, memory blow-up, sanitizer report or leak.
# TAMRA_FUZZ_SECONDS sets the time per target (default 25); the targets run side by side.
# TAMRA_FUZZ_RSS_MB sets the memory at which a target counts as blown up (default 2048).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh
tamra_install_packages cmake qt6-base-dev clang-14 libclang-rt-14-dev

seconds=${TAMRA_FUZZ_SECONDS:-25}
rss_mb=${TAMRA_FUZZ_RSS_MB:-2048}
build=build/fuzz
targets=(fuzz_inifile fuzz_combinationtext fuzz_normalizehistoryline fuzz_combinationfile fuzz_drawimport)

echo "== Fuzz build (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)"
cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$build" -j"$(tamra_jobs)"

# The ini target writes every input to a file; a crash leaves its scratch folder behind, so all of
# them live in one folder of this run, on a tmpfs where there is one.
scratch=$(mktemp -d "$( [ -d /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}" )/tamra-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

declare -A pids starts
for target in "${targets[@]}"; do
    work="$build/work/$target"
    findings="$build/findings/$target"
    rm -rf "$work" "$findings"
    mkdir -p "$work/corpus" "$findings"
    cp fuzz/corpus/"${target#fuzz_}"/* "$work/corpus/"
    starts[$target]=$(date +%s.%N)
    # Run from the scratch folder: libFuzzer drops its own files in the current directory.
    (cd "$work" && exec "../../$target" corpus -max_total_time="$seconds" -rss_limit_mb="$rss_mb" -timeout=10 \
        -print_final_stats=1 -artifact_prefix="../../findings/$target/") >"$work/log" 2>&1 &
    pids[$target]=$!
done

failed=0
printf '%-28s %10s %14s %12s  %s\n' target seconds executions "peak rss MB" result
for target in "${targets[@]}"; do
    rc=0
    wait "${pids[$target]}" || rc=$?
    elapsed=$(echo "$(date +%s.%N) ${starts[$target]}" | awk '{printf "%.1f", $1 - $2}')
    log="$build/work/$target/log"
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    peak=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -1)
    result=ok
    if [ "$rc" -ne 0 ] || grep -qE 'ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer)|runtime error:|invariant broken' "$log"; then
        result="FAILED (exit $rc)"
        failed=1
    fi
    printf '%-28s %10s %14s %12s  %s\n' "$target" "$elapsed" "${executions:-?}" "${peak:-?}" "$result"
done

if [ "$failed" -ne 0 ]; then
    for target in "${targets[@]}"; do
        for artifact in "$build/findings/$target"/*; do
            [ -e "$artifact" ] || continue
            echo
            echo "== $target: $artifact (reproduce: $build/$target $artifact; full allocation stacks with ASAN_OPTIONS=fast_unwind_on_malloc=0)"
            grep -E 'invariant broken|ERROR:|runtime error:|SUMMARY:' "$build/work/$target/log" | head -5
        done
    done
    exit 1
fi
