#!/bin/sh
# Backup at exit: copies the database beside this script to the target given as the one argument
# (a relative target lies beside this script too). The copy is made with SQLite's own backup, so
# it is consistent even while another copy of the program writes (it waits for that copy instead
# of copying a half-written file); it goes into a temporary file that replaces the previous
# backup only once it is complete and checked, so a failed copy never destroys the previous one.
set -eu
[ $# -eq 1 ] || { echo "uso: crea_copia.sh DESTINAZIONE" >&2; exit 2; }
dir=$(cd -- "$(dirname -- "$0")" && pwd)
db=$dir/db.mdb
# Without this check sqlite3 would make an empty database and save that as the backup.
[ -f "$db" ] || { echo "crea_copia.sh: $db non trovato" >&2; exit 1; }
case $1 in
  /*) destinazione=$1 ;;
  *) destinazione=$dir/$1 ;;
esac
cartella=$(dirname -- "$destinazione")
mkdir -p -- "$cartella"
temporaneo=$(mktemp -- "$cartella/.copia_backup.XXXXXX")
trap 'rm -f -- "$temporaneo"' EXIT
# The backup command reads its file name itself: from inside the target folder the temporary
# name (letters and digits only) needs no quoting, whatever the user's folder is called.
cd -- "$cartella"
nome=./$(basename -- "$temporaneo")
sqlite3 -bail -cmd ".timeout 30000" "$db" ".backup '$nome'"
[ "$(sqlite3 -bail "$nome" 'PRAGMA integrity_check;')" = ok ] || {
  echo "crea_copia.sh: la copia non è integra" >&2
  exit 1
}
mv -f -- "$nome" "$destinazione"
trap - EXIT
