#!/usr/bin/env bash
# Installs what is needed, builds, makes db.mdb beside the program when there is none (an
# existing one is never touched) and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Only the program and the tool that makes its database: the tests and benchmarks are built by
# scripts/test.sh and scripts/bench.sh. Layouts and the backup script are put beside the program
# by the configure step above.
cmake --build build -j"$(nproc)" --target brivao crea_db
if [ ! -e build/bin/db.mdb ]; then
  build/bin/crea_db build/bin/db.mdb db/schema.sql db/seed.sql db/comuni.sql
fi
exec build/bin/brivao
