#!/bin/sh
# Backup at exit: copies the database beside this script to the target given as the one argument.
set -eu
[ $# -eq 1 ] || { echo "uso: crea_copia.sh DESTINAZIONE" >&2; exit 2; }
dir=$(dirname -- "$0")
mkdir -p -- "$(dirname -- "$1")"
cp -- "$dir/db.mdb" "$1"
