#!/usr/bin/env bash
# Builds the benchmarks, makes the ten-year data set once (build/bench-data/bench.mdb; made
# again when the schema, the shipped rows or the generator change) and runs the benchmarks on
# it. Extra arguments go to the benchmark program (for example --benchmark_filter=lista).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} -DBRIVAO_BENCH=ON
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target genera_dati bench_brivao
dati="$build/bench-data/bench.mdb"
if [ ! -e "$dati" ] || [ db/schema.sql -nt "$dati" ] || [ db/seed.sql -nt "$dati" ] \
   || [ bench/genera_dati.cpp -nt "$dati" ]; then
  rm -f "$dati"
  mkdir -p "$build/bench-data"
  "$build/bin/genera_dati" "$dati"
fi
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bin/bench_brivao" --db="$dati" \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
