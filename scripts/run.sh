#!/usr/bin/env bash
# Installs what is needed, builds, makes db.mdb beside the program when there is none (an
# existing one is never touched) and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
if [ ! -e build/bin/db.mdb ]; then
  build/bin/crea_db build/bin/db.mdb db/schema.sql db/seed.sql db/comuni.sql
fi
exec build/bin/brivao
