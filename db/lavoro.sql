-- The work tables of one session: the rows a reading derives for the running copy of the program
-- that made it (stock per deposit, article movements, ledger cards, debts and credits, the agent
-- statement, the monthly figures), rebuilt whenever a window asks and thrown away with the session.
--
-- They never stand in the shared archive (db.mdb): each running copy keeps them in files of its
-- own, one file per table, in the folder sessioni/<session id>/ beside the archive, made from this
-- text when the session begins and attached to every connection of the session under the schema
-- name lavoro_<table>, so that queries name the tables as they are. A table's file holds the
-- table, its indexes and its view v_<table>, when it has one; a rebuild of one table never waits
-- for a rebuild of another, and nothing here ever takes the archive's write lock or grows it.
-- The folder goes when the session ends, or at the next start when the copy was killed.
--
-- The columns are those of the archive's tables of earlier versions (id_sessione or sessione
-- still name the session, the same in every row). Money is INTEGER ten-thousandths, as in the
-- archive.


-- Stock per article, deposit and direction; giacenza is a quantity.
CREATE TABLE magazzino (
    articolo    INTEGER,
    giacenza    REAL,
    magazzino   INTEGER,
    id_sessione TEXT COLLATE NOCASE
);

CREATE INDEX ix_magazzino_id_sessione ON magazzino (id_sessione, articolo);


-- Movements of articles. Every column but id_movimento, id_articolo, data, id_sessione and finestra
-- holds display text, cut to its column's width and without trailing blanks (the list pads it back
-- to its column; the print shows it as it is): a ten-year reading is near a million rows, and the
-- blanks were a third of their bytes. Of dare and avere a row fills exactly one, the other keeps its
-- empty default. finestra names the window that wrote the row: here Movimenti_articoli, one article;
-- the period window (movimenti_totali_articoli, every article) writes mastro_articoli_periodo.
-- No index: every reader goes by row id, a rebuild writing its rows one after the other
-- (app/righe_di_lavoro.h). id_movimento is the row id, never given twice in a session, so that a
-- range of ids once handed out never holds another rebuild's rows.
CREATE TABLE mastro_articoli (
    id_movimento INTEGER PRIMARY KEY AUTOINCREMENT,
    id_articolo INTEGER,
    nome        TEXT COLLATE NOCASE,
    numero      TEXT COLLATE NOCASE,
    rag_soc     TEXT COLLATE NOCASE,
    data        TEXT COLLATE NOCASE,
    rif         TEXT COLLATE NOCASE,
    pu          TEXT COLLATE NOCASE,
    dare        TEXT COLLATE NOCASE DEFAULT '',
    avere       TEXT COLLATE NOCASE DEFAULT '',
    mag         TEXT COLLATE NOCASE,
    id_sessione TEXT COLLATE NOCASE,
    finestra    TEXT COLLATE NOCASE,
    -- The movement as figures, for what is worked out over an article's rows: 1 goods in, -1
    -- goods out; the quantity as the row shows it; the unit price as the line stores it.
    verso       INTEGER,
    quantita    REAL,
    prezzo
);

-- The movements of every article over a period, with the columns of mastro_articoli, in a file of
-- their own: a writer holds its table's file until it commits, and a reading of every year takes
-- seconds, so with one table for both windows an article chosen meanwhile would wait for it.
CREATE TABLE mastro_articoli_periodo (
    id_movimento INTEGER PRIMARY KEY AUTOINCREMENT,
    id_articolo INTEGER,
    nome        TEXT COLLATE NOCASE,
    numero      TEXT COLLATE NOCASE,
    rag_soc     TEXT COLLATE NOCASE,
    data        TEXT COLLATE NOCASE,
    rif         TEXT COLLATE NOCASE,
    pu          TEXT COLLATE NOCASE,
    dare        TEXT COLLATE NOCASE DEFAULT '',
    avere       TEXT COLLATE NOCASE DEFAULT '',
    mag         TEXT COLLATE NOCASE,
    id_sessione TEXT COLLATE NOCASE,
    finestra    TEXT COLLATE NOCASE,
    verso       INTEGER,
    quantita    REAL,
    prezzo
);


-- The customers' and suppliers' ledger cards. finestra names the card
-- window that wrote the row (Mastrini_clienti or mastrini), so that each window rebuilds and
-- prints only its own card. Money: every amount column.
CREATE TABLE mastro_ex (
    id_scrittura           INTEGER PRIMARY KEY AUTOINCREMENT,
    id_sessione            TEXT COLLATE NOCASE,
    finestra               TEXT COLLATE NOCASE,
    cliente                INTEGER,
    tipologia_operazione   TEXT COLLATE NOCASE,
    data_scrittura         TEXT COLLATE NOCASE,
    imponibile_scrittura   INTEGER,
    iva_scrittura          INTEGER,
    imballaggio_spedizione INTEGER,
    dare                   INTEGER,
    avere                  INTEGER,
    saldo                  INTEGER
);

-- No index: a card's rows are read by their ids, written in the card's order
-- (app/righe_di_lavoro.h); id_scrittura is never given twice in a session.

CREATE VIEW v_mastro_ex AS
SELECT
    id_scrittura,
    id_sessione,
    finestra,
    cliente,
    tipologia_operazione,
    data_scrittura,
    imponibile_scrittura,
    iva_scrittura,
    imballaggio_spedizione,
    dare,
    avere,
    saldo
FROM mastro_ex;


-- Debts (suppliers) and credits (customers). Money: debito, credito.
CREATE TABLE debiti_crediti (
    id_sessione     TEXT COLLATE NOCASE,
    ragione_sociale TEXT COLLATE NOCASE,
    debito          INTEGER,
    credito         INTEGER
);

CREATE INDEX ix_debiti_crediti_id_sessione ON debiti_crediti (id_sessione);

CREATE VIEW v_debiti_crediti AS
SELECT
    id_sessione,
    ragione_sociale,
    debito,
    credito
FROM debiti_crediti;


-- The agent statement. Money: compenso, importo_pagato. A commission
-- has every decimal its percent and amount give: compenso_esatto holds it as decimal text (point
-- separator), compenso the same rounded half to even to the ten-thousandth, for sums of money.
CREATE TABLE mastro_agenti (
    sessione        TEXT COLLATE NOCASE,
    data            TEXT COLLATE NOCASE,
    compenso        INTEGER,
    importo_pagato  INTEGER,
    agente          INTEGER,
    compenso_esatto TEXT
);

CREATE INDEX ix_mastro_agenti_sessione ON mastro_agenti (sessione);

-- riga: the row's own key, the last of every order of the statement.
CREATE VIEW v_mastro_agenti AS
SELECT
    rowid AS riga,
    sessione,
    data,
    compenso,
    compenso_esatto,
    importo_pagato,
    agente
FROM mastro_agenti;


-- Monthly taxable totals behind the chart. Money: imponibile_uscita, imponibile_entrata.
CREATE TABLE appo_mensili (
    sessione           TEXT COLLATE NOCASE,
    anno               INTEGER,
    mese               TEXT COLLATE NOCASE,
    mese_numero        INTEGER,
    imponibile_uscita  INTEGER,
    imponibile_entrata INTEGER
);

CREATE INDEX ix_appo_mensili_sessione ON appo_mensili (sessione);

CREATE VIEW v_appo_mensili AS
SELECT
    sessione,
    anno,
    mese,
    mese_numero,
    imponibile_uscita,
    imponibile_entrata
FROM appo_mensili;
