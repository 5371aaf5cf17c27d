#!/bin/sh
# Backup at exit: copies the database beside this script to the target given as the one argument
# (a relative target lies beside this script too). The copy is made by SQLite from one consistent
# reading of the database (VACUUM INTO), so it is whole even while another copy of the program
# writes (it waits for that copy instead of copying a half-written file, and tries again when the
# database stays locked), and it holds only the live pages: none of the room deleted rows left. It
# goes into a temporary file that replaces the previous backup only once it is complete and
# checked, so a failed copy never destroys the previous one. A failure ends with a non-zero status
# and one line in Italian on the error output, which the program shows to the user.
set -u
fallito() {
  echo "$*" >&2
  exit 1
}
[ $# -eq 1 ] || { echo "uso: crea_copia.sh DESTINAZIONE" >&2; exit 2; }
dir=$(cd -- "$(dirname -- "$0")" && pwd)
db=$dir/db.mdb
# Without this check sqlite3 would make an empty database and save that as the backup.
[ -f "$db" ] || fallito "Archivio $db non trovato."
case $1 in
  /*) destinazione=$1 ;;
  *) destinazione=$dir/$1 ;;
esac
cartella=$(dirname -- "$destinazione")
mkdir -p -- "$cartella" 2>/dev/null || fallito "Impossibile creare la cartella $cartella."
temporaneo=$(mktemp -- "$cartella/.copia_backup.XXXXXX" 2>/dev/null) ||
  fallito "Impossibile scrivere nella cartella $cartella: è di sola lettura, piena o non accessibile."
trap 'rm -f -- "$temporaneo" "$temporaneo-journal"' EXIT
# The backup command reads its file name itself: from inside the target folder the temporary
# name (letters and digits only) needs no quoting, whatever the user's folder is called.
cd -- "$cartella" || fallito "Impossibile entrare nella cartella $cartella."
nome=./$(basename -- "$temporaneo")
# Each attempt waits up to 30 seconds for another copy's write; a database still locked after it
# (a long save, or a lock the wait did not see go) is tried again a few times before giving up.
tentativo=1
while ! errore=$(sqlite3 -bail -cmd ".timeout 30000" "$db" "VACUUM INTO '$nome'" 2>&1); do
  case $errore in
    *locked* | *busy*)
      [ "$tentativo" -lt 5 ] || fallito "L'archivio è rimasto occupato da un'altra copia del programma: riprovare più tardi."
      tentativo=$((tentativo + 1))
      sleep 2
      ;;
    *full* | *"No space"*) fallito "Spazio esaurito nella cartella $cartella." ;;
    *readonly* | *"read-only"* | *"unable to open"*)
      fallito "Impossibile scrivere nella cartella $cartella: è di sola lettura o non accessibile." ;;
    *) fallito "Copia dell'archivio non riuscita ($errore)." ;;
  esac
done
# The structure of every page of the copy, read back from the disk (the whole cross-check of
# indexes against tables would take ten times as long on a large archive).
[ "$(sqlite3 -bail "$nome" 'PRAGMA quick_check;' 2>/dev/null)" = ok ] ||
  fallito "La copia non è integra: quella precedente è stata lasciata com'era."
mv -f -- "$nome" "$destinazione" 2>/dev/null || fallito "Impossibile sostituire la copia precedente $destinazione."
trap - EXIT
