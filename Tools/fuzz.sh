#!/usr/bin/env bash
# Runs the fuzz harnesses of Tests/fuzz under clang's libFuzzer with AddressSanitizer and UBSan.
# Usage: Tools/fuzz.sh [TARGET|all] [SECONDS]      (default: all, 60 seconds each)
# Each target keeps its growing corpus in build-fuzz/corpus/TARGET between runs, and writes what
# it finds (crash-*, leak-*, timeout-*, oom-*) to build-fuzz/artifacts/TARGET/. A file found there
# goes into Tests/fuzz/corpus/TARGET/ with a name that says what it found, and stays a test.
# TAMSINE_FUZZ_RUNS=N stops a target after N runs (or SECONDS, whichever comes first);
# TAMSINE_FUZZ_JOBS=N runs N fuzzing processes of the one target on a shared corpus (runs summed).
# Prints one "fuzz: TARGET runs=N exec/s=N crashes=N" line per target; exits 1 if anything was found.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:-all}
seconds=${2:-60}
dir=${TAMSINE_FUZZ_BUILD:-$root/build-fuzz}

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is not installed (Tools/install-deps.sh build installs it); skipped"
  exit 0
fi

targets=(analysis_json json_reader templates scenes anim_clips prefs json_persist audio_clip audio_song analyser cmdline chart pictures)
if [ "$target" != all ]; then
  found=0
  for t in "${targets[@]}"; do [ "$t" = "$target" ] && found=1; done
  if [ $found = 0 ]; then
    echo "fuzz: no target '$target' (targets: ${targets[*]})" >&2
    exit 2
  fi
  targets=("$target")
fi

# TAMSINE_FUZZ_NO_BUILD=1 runs what is built, so that several runs can share one build tree.
if [ "${TAMSINE_FUZZ_NO_BUILD:-0}" != 1 ]; then
# clang 14 cannot emit its function-type checks for this code ("difference across sections"), so
# the sanitizers are given here rather than by TAMSINE_SANITIZE, with that one check left out.
san="-fsanitize=address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DTAMSINE_FUZZ=ON -DTAMSINE_SANITIZE=OFF -DTAMSINE_WERROR=OFF -DTAMSINE_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $san -Wno-unknown-warning-option" \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link $san" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
build_targets=()
for t in "${targets[@]}"; do build_targets+=(--target "fuzz_$t"); done
cmake --build "$dir" -j"${TAMSINE_FUZZ_BUILD_JOBS:-8}" "${build_targets[@]}" >/dev/null
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=suppressions=$root/Tests/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}
status=0
for t in "${targets[@]}"; do
  work="$dir/corpus/$t"
  seeds="$dir/seeds/$t"
  artifacts="$dir/artifacts/$t"
  mkdir -p "$work" "$artifacts"
  rm -rf "$seeds"
  mkdir -p "$seeds"
  [ -d "$root/Tests/fuzz/corpus/$t" ] && cp "$root/Tests/fuzz/corpus/$t"/* "$seeds"/ 2>/dev/null || true
  while read -r name pattern; do
    [ "$name" = "$t" ] || continue
    (cd "$root/Assets" && for f in $pattern; do [ -f "$f" ] && cp "$f" "$seeds/$(echo "$f" | tr / _)"; done) || true
  done < <(grep -E '^[a-z_]+ ' "$root/Tests/fuzz/seeds.txt")
  case $t in
    audio_*|analyser) max_len=65536 ;;
    chart) max_len=387 ;;  # the most beats the harness reads (96, four bytes each, after three)
    *) max_len=16384 ;;
  esac
  log="$dir/$t.log"
  # 1 GB, as on a phone: an allocation sized from a lying header shows up as an out-of-memory.
  set +e
  limit=()
  [ -n "${TAMSINE_FUZZ_RUNS:-}" ] && limit=(-runs="$TAMSINE_FUZZ_RUNS")
  jobs=${TAMSINE_FUZZ_JOBS:-1}
  pids=()
  for ((j = 0; j < jobs; j++)); do
    part="$log"
    [ "$jobs" -gt 1 ] && part="$log.$j"
    "$dir/Tests/fuzz/fuzz_$t" -max_total_time="$seconds" "${limit[@]}" -rss_limit_mb=1024 -malloc_limit_mb=1024 \
      -timeout=20 -max_len=$max_len -print_final_stats=1 -artifact_prefix="$artifacts/" \
      "$work" "$seeds" >"$part" 2>&1 &
    pids+=($!)
  done
  rc=0
  for p in "${pids[@]}"; do wait "$p" || rc=$?; done
  set -e
  [ "$jobs" -gt 1 ] && cat "$log".[0-9]* >"$log"
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | awk '{s+=$1} END {print s+0}')
  speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' | awk '{s+=$1} END {print s+0}')
  crashes=$(find "$artifacts" -type f | wc -l)
  reports=$(grep -c -E 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$log" || true)
  echo "fuzz: $t runs=${runs:-0} exec/s=${speed:-0} crashes=$crashes sanitizer_reports=$reports exit=$rc"
  if [ "$rc" -ne 0 ] || [ "$crashes" -ne 0 ]; then
    status=1
    echo "fuzz: $t: see $log and $artifacts" >&2
  fi
done
exit $status
