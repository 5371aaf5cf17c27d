#pragma once
// An archive made by an earlier version of the program brought up to the schema this program was
// built with (db/schema.sql, carried inside the program). The schema's own text is the one
// description of it: the archive is compared with a scratch database made from that text, and
// whatever the archive lacks is added, so a change of the schema's form needs no step of its own;
// only rows that an earlier version left without what the new one reads take one.
//
// The version of a schema is the `PRAGMA user_version` that db/schema.sql sets: raise it with
// every change of the schema. An archive of a lower version is brought up at start; one of a
// higher version (made by a newer program) is left as it is.
#include "db/query.h"

#include <QString>
#include <QStringList>

namespace dati {

// The text of db/schema.sql as the program was built with it.
QString schema_del_programma();

// The version `schema` sets (0 when it sets none).
int versione_schema(const QString &schema);
// The version the open archive records.
int versione_archivio();

// Brings the open archive up to `schema`, in one write transaction, when its version is lower:
// - the tables, views, triggers and indexes it lacks are made;
// - a table that lacks columns gets them (ALTER TABLE ADD COLUMN, each as the schema writes it);
// - a view, trigger or index whose definition differs, or that the schema no longer has, is
//   replaced or dropped (they hold no rows);
// - a table is never dropped and no row is changed but by the steps below, with one exception:
//   a per-session work table that an earlier version kept in the archive (dati::tabelle_di_lavoro)
//   is dropped with its rows (they were scratch; each session now keeps its work tables in files
//   of its own);
// - any other table whose form changed beyond added columns stops the upgrade: no guess is made
//   about what its rows mean in the new form;
// - the rows an archive of a lower version lacks to read as the new one reads them are set, by
//   the steps of the versions it is brought past (the one step: the fund's and withholding's
//   kinds of the professional documents saved before they were kept, version 5);
// then records the schema's version. On failure nothing is changed and the Italian message says
// so. Nothing is written when the archive is already at the version (or beyond it).
Esito aggiorna_archivio(const QString &schema = schema_del_programma());

// True when more than a quarter of the open archive's pages are free (and at least a megabyte):
// the room the work rows of an earlier version took, which the file kept after they went.
bool archivio_da_compattare();
// Compacts the open archive (VACUUM): the file keeps only its live pages. Run at start, before
// the archive is shared, when no other copy has it open; on failure the archive is as it was.
Esito compatta_archivio();

// What SQL text means, without its layout: the words of `sql` (keywords and names in lower case,
// quoted texts as written), comments and blanks left out. Two definitions with the same words are
// the same definition.
QStringList parole_sql(const QString &sql);

} // namespace dati
