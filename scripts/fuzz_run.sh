#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build folder for a fixed time and fails on any finding.
#
#   scripts/fuzz_run.sh BUILD_DIR SECONDS [PARALLEL]
#
# A target is an executable fuzz_<name> in BUILD_DIR whose source fuzz/<name>.cpp still
# exists (a target whose source went away is not run from a stale binary). Each runs on a
# scratch copy of its seed corpus (fuzz/corpus/<target>/, when there is one), so the tree is
# never changed, with the dictionary fuzz/<target>.dict when there is one. Up to PARALLEL
# targets (default 1) run at once. Per target one line with its executions; at the end a
# table (target, seconds, executions, result) and "N passed, N failed". A target that
# crashes, reports undefined behaviour or a leak, runs one input past 10 s or grows past
# 2 GiB fails the run; its log tail is printed and its scratch folder (with the input that
# failed) is kept and named.
set -uo pipefail

if [[ $# -lt 2 ]]; then
    echo "usage: $0 BUILD_DIR SECONDS [PARALLEL]" >&2
    exit 2
fi
build=$1
seconds=$2
parallel=${3:-1}
root=$(cd "$(dirname "$0")/.." && pwd)

if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
    echo "fuzz: SECONDS must be a whole number above 0, not '$seconds'" >&2
    exit 2
fi
[[ $parallel =~ ^[1-9][0-9]*$ ]] || parallel=1

targets=()
unbuilt=()
for src in "$root"/fuzz/fuzz_*.cpp; do
    name=$(basename "$src" .cpp)
    if [[ -x $build/$name ]]; then
        targets+=("$name")
    else
        unbuilt+=("$name")
    fi
done
# A target whose source is there but whose binary is not would go unfuzzed unseen.
if [[ ${#unbuilt[@]} -gt 0 ]]; then
    echo "fuzz: not built in $build: ${unbuilt[*]} (run make fuzz)" >&2
    exit 1
fi
if [[ ${#targets[@]} -eq 0 ]]; then
    echo "fuzz: no fuzz targets in $build (run make fuzz)" >&2
    exit 1
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/wildpaw-fuzz-run.XXXXXX")

# One target: its scratch folder holds the corpus copy, the log, any failing input and a
# one-line result "executions rc".
run_one() {
    local name=$1 dir="$scratch/$1"
    mkdir -p "$dir/corpus" "$dir/artifacts"
    [[ -d $root/fuzz/corpus/$name ]] && cp -R "$root/fuzz/corpus/$name/." "$dir/corpus/"
    local args=(-max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10
                -print_final_stats=1 -artifact_prefix="$dir/artifacts/")
    [[ -f $root/fuzz/$name.dict ]] && args+=(-dict="$root/fuzz/$name.dict")
    # UBSan reports end the run (the build does not recover), so each counts as a crash.
    UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
        "$build/$name" "${args[@]}" "$dir/corpus" >"$dir/log" 2>&1
    local rc=$?
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$dir/log" | tail -n1)
    [[ -n $runs ]] || runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$dir/log" | tail -n1)
    echo "${runs:-0} $rc" >"$dir/result"
    if [[ $rc -eq 0 ]]; then
        printf 'fuzz: %-28s %10s executions in %s s: ok\n' "$name" "${runs:-0}" "$seconds"
    else
        printf 'fuzz: %-28s %10s executions: FAILED (exit %s), log and input in %s\n' \
            "$name" "${runs:-0}" "$rc" "$dir"
        tail -n 40 "$dir/log" | sed "s/^/  $name| /"
    fi
}

running=0
for name in "${targets[@]}"; do
    run_one "$name" &
    running=$((running + 1))
    if [[ $running -ge $parallel ]]; then
        wait -n
        running=$((running - 1))
    fi
done
wait

passed=0
failed=0
echo
printf '%-28s %8s %12s  %s\n' target seconds executions result
for name in "${targets[@]}"; do
    read -r runs rc <"$scratch/$name/result" 2>/dev/null || { runs=0; rc=1; }
    if [[ $rc -eq 0 ]]; then
        result=ok
        passed=$((passed + 1))
        rm -rf "${scratch:?}/$name"
    else
        result="FAILED (exit $rc)"
        failed=$((failed + 1))
    fi
    printf '%-28s %8s %12s  %s\n' "$name" "$seconds" "$runs" "$result"
done
[[ $failed -eq 0 ]] && rm -rf "$scratch"
echo "fuzz: $passed passed, $failed failed"
[[ $failed -eq 0 ]]
