#pragma once
// Damage done to an archive file on purpose, as a disk or a machine may leave it: for the tests
// of how the program meets it. The file must not be open in the program meanwhile.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <sqlite3.h>

// The number of the `n`-th leaf page (0 the first) holding rows of `tabella` in the archive `file`;
// 0 when there is none.
inline int pagina_di_tabella(const QString &file, const QString &tabella, int n = 0)
{
    sqlite3 *conn = nullptr;
    int pagina = 0;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &conn, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *q = nullptr;
        if (sqlite3_prepare_v2(conn,
                               "select pageno from dbstat where name = ?1 and pagetype = 'leaf'"
                               " order by pageno limit 1 offset ?2",
                               -1, &q, nullptr) == SQLITE_OK) {
            const QByteArray t = tabella.toUtf8();
            sqlite3_bind_text(q, 1, t.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(q, 2, n);
            if (sqlite3_step(q) == SQLITE_ROW)
                pagina = sqlite3_column_int(q, 0);
        }
        sqlite3_finalize(q);
    }
    sqlite3_close(conn);
    return pagina;
}

// How many leaf pages hold rows of `tabella` in the file `file`.
inline int pagine_di_tabella(const QString &file, const QString &tabella)
{
    sqlite3 *conn = nullptr;
    int pagine = 0;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &conn, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *q = nullptr;
        if (sqlite3_prepare_v2(conn, "select count(*) from dbstat where name = ?1 and pagetype = 'leaf'", -1, &q,
                               nullptr) == SQLITE_OK) {
            const QByteArray t = tabella.toUtf8();
            sqlite3_bind_text(q, 1, t.constData(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(q) == SQLITE_ROW)
                pagine = sqlite3_column_int(q, 0);
        }
        sqlite3_finalize(q);
    }
    sqlite3_close(conn);
    return pagine;
}

// Overwrites with garbage the page of the frame in the middle of the write-ahead log `log` (the
// frames that a reading of its file takes before the file's own pages). False when the log holds
// no frame or cannot be written.
inline bool danneggia_log(const QString &log, int dimensione_pagina = 4096)
{
    constexpr int TESTATA = 32;
    constexpr int TESTATA_FRAME = 24;
    QFile f(log);
    const qint64 frame = TESTATA_FRAME + dimensione_pagina;
    const qint64 frames = (f.size() - TESTATA) / frame;
    if (frames < 1 || !f.open(QIODevice::ReadWrite) || !f.seek(TESTATA + (frames / 2) * frame + TESTATA_FRAME))
        return false;
    QByteArray guasto(dimensione_pagina, '\0');
    for (int i = 0; i < guasto.size(); ++i)
        guasto[i] = static_cast<char>((i * 7919 + 13) & 0xff);
    return f.write(guasto) == guasto.size();
}

// Overwrites page `pagina` (1 the first) of `file` with garbage, from byte `da` of the page to its
// end; the file's size stays. False when the file cannot be written.
inline bool danneggia_pagina(const QString &file, int pagina, int da = 0, int dimensione_pagina = 4096)
{
    QFile f(file);
    if (pagina < 1 || !f.open(QIODevice::ReadWrite) || !f.seek(qint64(pagina - 1) * dimensione_pagina + da))
        return false;
    QByteArray guasto(dimensione_pagina - da, '\0');
    for (int i = 0; i < guasto.size(); ++i)
        guasto[i] = static_cast<char>((i * 7919 + 13) & 0xff);
    return f.write(guasto) == guasto.size();
}
