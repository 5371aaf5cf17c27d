#!/bin/sh
# Backup at exit: copies the database beside this script to the target given as the one argument
# (a relative target lies beside this script too). The copy is made by SQLite from one consistent
# reading of the database (VACUUM INTO), so it is whole even while another copy of the program
# writes (it waits for that copy instead of copying a half-written file, and tries again when the
# database stays locked), and it holds only the live pages: none of the room deleted rows left. It
# goes into a temporary file that replaces the previous backup only once it is complete and
# checked, so a failed copy never destroys the previous one. A failure ends with a non-zero status
# and says why on a line of its own; the program tells the user in its own words (db/errori.h).
#
# Meanwhile it tells the program how far it is, one line at a time on its standard output:
#   avanzamento FATTI TOTALE   the copy's bytes so far against the archive's live size (0: unknown)
#   fase TESTO                 what it does now, in Italian, with nothing to count (the check)
#   esito CHIAVE [ARGOMENTO]   how it failed: a key of dati::errori::copia, and the file or folder
set -u
# fallito CHIAVE [ARGOMENTO]
fallito() {
  echo "esito $*"
  echo "crea_copia.sh: $*" >&2
  exit 1
}
[ $# -eq 1 ] || { echo "uso: crea_copia.sh DESTINAZIONE" >&2; exit 2; }
dir=$(cd -- "$(dirname -- "$0")" && pwd)
db=$dir/db.mdb
# Without this check sqlite3 would make an empty database and save that as the backup.
[ -f "$db" ] || fallito archivio_mancante "$db"
case $1 in
  /*) destinazione=$1 ;;
  *) destinazione=$dir/$1 ;;
esac
cartella=$(dirname -- "$destinazione")
mkdir -p -- "$cartella" 2>/dev/null || fallito cartella_non_creata "$cartella"
temporaneo=$(mktemp -- "$cartella/.copia_backup.XXXXXX" 2>/dev/null) ||
  fallito cartella_non_scrivibile "$cartella"
sorvegliante=
trap 'rm -f -- "$temporaneo" "$temporaneo-journal"; [ -z "$sorvegliante" ] || kill "$sorvegliante" 2>/dev/null' EXIT
# The backup command reads its file name itself: from inside the target folder the temporary
# name (letters and digits only) needs no quoting, whatever the user's folder is called.
cd -- "$cartella" || fallito cartella_non_scrivibile "$cartella"
nome=./$(basename -- "$temporaneo")
# The live pages of the archive (what the copy holds, about: the copy packs them a little tighter).
totale=$(sqlite3 -cmd ".timeout 30000" "$db" "SELECT (page_count - freelist_count) * page_size
  FROM pragma_page_count, pragma_freelist_count, pragma_page_size" 2>/dev/null) || totale=0
case $totale in '' | *[!0-9]*) totale=0 ;; esac
# The copy's size, ten times a second, while the copy is written.
sorveglia() {
  while :; do
    echo "avanzamento $(stat -c %s -- "$nome" 2>/dev/null || echo 0) $totale"
    sleep 0.1
  done
}
copia() {
  sorveglia &
  sorvegliante=$!
  errore=$(sqlite3 -bail -cmd ".timeout 30000" "$db" "VACUUM INTO '$nome'" 2>&1)
  esito=$?
  kill "$sorvegliante" 2>/dev/null
  wait "$sorvegliante" 2>/dev/null
  sorvegliante=
  return $esito
}
# Each attempt waits up to 30 seconds for another copy's write; a database still locked after it
# (a long save, or a lock the wait did not see go) is tried again a few times before giving up.
tentativo=1
while ! copia; do
  case $errore in
    *locked* | *busy*)
      [ "$tentativo" -lt 5 ] || fallito occupato
      tentativo=$((tentativo + 1))
      sleep 2
      ;;
    *full* | *"No space"*) fallito spazio_esaurito "$cartella" ;;
    *readonly* | *"read-only"* | *"unable to open"*)
      fallito cartella_non_scrivibile "$cartella" ;;
    # The source itself cannot be read whole: copying it again would not help.
    *malformed* | *"not a database"* | *corrupt*)
      fallito danneggiato ;;
    # The engine's own words are no use to the user (and they are in English).
    *) fallito non_riuscita ;;
  esac
done
echo "avanzamento $totale $totale"
# The structure of every page of the copy, read back from the disk (the whole cross-check of
# indexes against tables would take ten times as long on a large archive).
echo "fase Verifica della copia in corso..."
[ "$(sqlite3 -bail "$nome" 'PRAGMA quick_check;' 2>/dev/null)" = ok ] ||
  fallito non_integra
mv -f -- "$nome" "$destinazione" 2>/dev/null || fallito non_sostituita "$destinazione"
trap - EXIT
