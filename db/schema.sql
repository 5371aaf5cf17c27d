-- Database of the program: every table, index and view.
--
-- Conventions kept throughout:
--   * text columns compare and sort without regard to case (COLLATE NOCASE);
--   * counters are INTEGER PRIMARY KEY AUTOINCREMENT, so a deleted id is never handed out again;
--   * dates are ISO text YYYY-MM-DD;
--   * flags and codes are INTEGER; quantities, prices, rates and percentages are REAL;
--   * money is INTEGER ten-thousandths of a euro, so sums and comparisons are exact, in the
--     tables and in the views alike: no query turns an amount into a REAL. An amount becomes
--     text only in the program's formatters (app/italiano.h) and in the reports' "decimillesimi"
--     format. Each table with money columns has a view v_<table> with its columns under the same
--     names and meaning, which screens and reports read (v_elementi_fatturati adds the line's
--     net amount).
--
-- The program never creates tables: the database ships built from this file and seed.sql.
-- An archive made by an earlier version is brought up to this file at start (db/aggiornamento.h):
-- what it lacks is added, by comparing it with a database made from this file. The number below
-- is the version of this file: raise it with every change of what follows.
PRAGMA user_version = 5;


-- ============================================================================================
-- login and session
-- ============================================================================================

-- The password column holds a salted slow hash, never the clear text.
CREATE TABLE utenti (
    login    TEXT COLLATE NOCASE NOT NULL UNIQUE,
    password TEXT COLLATE NOCASE
);

-- One row per running program; rows of runs that ended abnormally stay.
CREATE TABLE sessioni (
    id_sessione TEXT COLLATE NOCASE
);

CREATE INDEX ix_sessioni_id_sessione ON sessioni (id_sessione);

CREATE TABLE parametri (
    nome_parametro   TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    valore_parametro TEXT COLLATE NOCASE
);

-- end of login and session




-- ============================================================================================
-- company and general registries
-- ============================================================================================

-- The firm's own data. Exactly one row, shipped with the database: the key only allows id 1,
-- so a second row can never appear.
CREATE TABLE azienda (
    id_azienda                  INTEGER PRIMARY KEY CHECK (id_azienda = 1),
    ragione_sociale             TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    indirizzo                   TEXT COLLATE NOCASE,
    citta                       INTEGER,
    citta_operativo             INTEGER,
    indirizzo_operativo         TEXT COLLATE NOCASE,
    pi                          TEXT COLLATE NOCASE,
    codfis                      TEXT COLLATE NOCASE,
    nome                        TEXT COLLATE NOCASE,
    cognome                     TEXT COLLATE NOCASE,
    telefono_uff                TEXT COLLATE NOCASE,
    telefono_cell               TEXT COLLATE NOCASE,
    email                       TEXT COLLATE NOCASE,
    sito                        TEXT COLLATE NOCASE,
    fax                         TEXT COLLATE NOCASE,
    data_registrazione          TEXT COLLATE NOCASE,
    dir_backup                  TEXT COLLATE NOCASE,
    codice_fiscale_utilizzatore TEXT COLLATE NOCASE,
    regime_fiscale              TEXT COLLATE NOCASE,
    abi_cab_cc                  TEXT COLLATE NOCASE,
    fp_tipo_cassa               TEXT COLLATE NOCASE,
    fp_tipo_ritenuta            TEXT COLLATE NOCASE,
    fp_aliquota_ritenuta        REAL,
    fp_al_cassa                 REAL,
    fp_aliquota_iva             REAL,
    fp_aliquota_iva_cassa       REAL,
    natura_esenzione_cassa      TEXT COLLATE NOCASE,
    natura_esenzione_iva        TEXT COLLATE NOCASE
);

CREATE TABLE comuni (
    id_comune  INTEGER PRIMARY KEY AUTOINCREMENT,
    nomcomune  TEXT COLLATE NOCASE,
    provcomune TEXT COLLATE NOCASE,
    capcomune  TEXT COLLATE NOCASE,
    nazione    TEXT COLLATE NOCASE
);

CREATE INDEX ix_comuni_nomcomune ON comuni (nomcomune);

-- Account kinds stored in clienti.tipo_cf: 1 customer, 2 supplier, 3 bank, further general kinds.
CREATE TABLE tipi_conto (
    id_tipo_conto INTEGER PRIMARY KEY,
    nome          TEXT COLLATE NOCASE
);

-- Customers, suppliers, banks and general accounts in one register.
-- categoria (a categorie_conti id) and id_conto (the account code, 7... costs, 8... revenues)
-- are read by the ledger windows only; no window writes them.
CREATE TABLE clienti (
    id_cliente               INTEGER PRIMARY KEY AUTOINCREMENT,
    tipo_cf                  INTEGER,
    ragione_sociale          TEXT COLLATE NOCASE,
    nome                     TEXT COLLATE NOCASE,
    cognome                  TEXT COLLATE NOCASE,
    indirizzo                TEXT COLLATE NOCASE,
    citta                    INTEGER,
    indirizzo_operativo      TEXT COLLATE NOCASE,
    citta_operativo          INTEGER,
    pi                       TEXT COLLATE NOCASE,
    codfis                   TEXT COLLATE NOCASE,
    telefono_uff             TEXT COLLATE NOCASE,
    telefono_cell            TEXT COLLATE NOCASE,
    email                    TEXT COLLATE NOCASE,
    sito                     TEXT COLLATE NOCASE,
    fax                      TEXT COLLATE NOCASE,
    abi_cab_cc               TEXT COLLATE NOCASE,
    data_registrazione       TEXT COLLATE NOCASE,
    sconto_accordato         REAL,
    sconto_ulteriore_cliente REAL,
    modalita_pagamento       INTEGER,
    categoria                INTEGER,
    id_conto                 TEXT COLLATE NOCASE
);

CREATE INDEX ix_clienti_tipo_cf_ragione_sociale ON clienti (tipo_cf, ragione_sociale);
CREATE INDEX ix_clienti_ragione_sociale ON clienti (ragione_sociale);

-- codice is the electronic-invoice payment-method code (MP01, MP05, ...).
CREATE TABLE modalita_pagamenti (
    id_modalita INTEGER PRIMARY KEY AUTOINCREMENT,
    modalita    TEXT COLLATE NOCASE,
    priorita    REAL,
    codice      TEXT COLLATE NOCASE
);

CREATE TABLE conti_bancari (
    id_conto         INTEGER PRIMARY KEY AUTOINCREMENT,
    nome_conto       TEXT COLLATE NOCASE,
    coordinate_conto TEXT COLLATE NOCASE,
    swift            TEXT COLLATE NOCASE
);

-- The user types tipo in the grid. 0 means "no type" in the editors and 1000 stands for
-- "all types" in the filter lists, so neither can be a type.
CREATE TABLE tipologie_documenti (
    tipo              INTEGER PRIMARY KEY CHECK (tipo > 0 AND tipo <> 1000),
    nome              TEXT COLLATE NOCASE,
    ordine            REAL,
    entrata           INTEGER,
    uscita            INTEGER,
    numerazione       INTEGER,
    segno             INTEGER,
    magazzino         INTEGER,
    proponi_prezzi    INTEGER,
    mov_cassa         INTEGER,
    report            TEXT COLLATE NOCASE,
    codice_pa         TEXT COLLATE NOCASE,
    soggetto_ritenuta INTEGER,
    soggetto_cassa    INTEGER
);

-- The document types as every reading takes them, the one place of the sign rule: the sign is a
-- multiplier, 1 or -1, and a stored one that is neither reads as -1 when negative and as 1
-- otherwise (unset, 0, 2, a text), for the documents' totals, the stock, the movements, the
-- statistics, the prints and the electronic invoice alike. The grid edits the table itself and
-- takes only 1 or -1; an archive may still hold another value from before, and it stays as stored.
CREATE VIEW v_tipologie_documenti AS
SELECT
    tipo,
    nome,
    ordine,
    entrata,
    uscita,
    numerazione,
    CASE WHEN segno < 0 THEN -1 ELSE 1 END AS segno,
    magazzino,
    proponi_prezzi,
    mov_cassa,
    report,
    codice_pa,
    soggetto_ritenuta,
    soggetto_cassa
FROM tipologie_documenti;

-- end of company and general registries




-- ============================================================================================
-- articles and deposits
-- ============================================================================================

CREATE TABLE tipologie (
    id_tipologia          INTEGER PRIMARY KEY AUTOINCREMENT,
    nome                  TEXT COLLATE NOCASE,
    descrizione_tipologia TEXT COLLATE NOCASE,
    priorita              REAL,
    listino               INTEGER
);

CREATE INDEX ix_tipologie_nome ON tipologie (nome);

-- prezzo_listino is the purchase price, prezzo_vendita the selling price.
CREATE TABLE articoli (
    id_articolo       INTEGER PRIMARY KEY AUTOINCREMENT,
    codice_articolo   TEXT COLLATE NOCASE,
    marca             TEXT COLLATE NOCASE,
    modello           TEXT COLLATE NOCASE,
    descrizione       TEXT COLLATE NOCASE,
    prezzo_listino    REAL,
    prezzo_vendita    REAL,
    prezzo_listino_1  REAL,
    prezzo_listino_2  REAL,
    prezzo_listino_3  REAL,
    tipologia         INTEGER,
    stato             INTEGER,
    unita_misura      TEXT COLLATE NOCASE,
    mov_magazzino     INTEGER,
    aliquota_articolo REAL
);

-- Article codes are unique whatever their case.
CREATE UNIQUE INDEX ux_articoli_codice_articolo ON articoli (codice_articolo COLLATE NOCASE);
CREATE INDEX ix_articoli_tipologia ON articoli (tipologia);
CREATE INDEX ix_articoli_marca ON articoli (marca);
CREATE INDEX ix_articoli_modello ON articoli (modello);

-- Deposits. citta is the town as text ("NAME (PROV)" or anything typed), not a comuni id.
CREATE TABLE magazzini (
    id_magazzino INTEGER PRIMARY KEY AUTOINCREMENT,
    nome         TEXT COLLATE NOCASE,
    indirizzo    TEXT COLLATE NOCASE,
    citta        TEXT COLLATE NOCASE,
    priorita     REAL
);

-- Kits: one row per piece linked into a kit (id_articolo the kit, id_componente the piece).
CREATE TABLE componenti (
    id_rel        INTEGER PRIMARY KEY AUTOINCREMENT,
    id_articolo   INTEGER,
    id_componente INTEGER,
    quantita      REAL
);

CREATE INDEX ix_componenti_id_articolo ON componenti (id_articolo);

-- Pieces that kits are made of; same meaning of columns as articoli.
CREATE TABLE pezzi (
    id_articolo       INTEGER PRIMARY KEY AUTOINCREMENT,
    codice_articolo   TEXT COLLATE NOCASE,
    marca             TEXT COLLATE NOCASE,
    modello           TEXT COLLATE NOCASE,
    descrizione       TEXT COLLATE NOCASE,
    prezzo_listino    REAL,
    prezzo_vendita    REAL,
    tipologia         INTEGER,
    stato             INTEGER,
    unita_misura      TEXT COLLATE NOCASE,
    mov_magazzino     INTEGER,
    aliquota_articolo REAL
);

-- end of articles and deposits




-- ============================================================================================
-- documents
-- ============================================================================================

-- Header of every outgoing document, business and professional. id_fattura is the document
-- key made by "Genera" (it ties the header to its lines); id_numero the record number by
-- which lists, payments and the electronic invoice find the document.
-- The *_dest columns are a snapshot of the party taken at every save.
-- Money: totale_imponibile, iva, totale_fattura, fp_contributo_cassa, fp_importo_ritenuta,
-- compenso_netto, spese_spedizione.
-- A professional's document keeps the rates and kinds its figures were computed with, as the
-- company had them at its save (fp_tipo_cassa ... fp_aliquota_ritenuta, named as in azienda);
-- Null in a document saved before they were kept.
CREATE TABLE fatture_uscita (
    id_numero                       INTEGER PRIMARY KEY AUTOINCREMENT,
    id_fattura                      TEXT COLLATE NOCASE NOT NULL UNIQUE,
    numero                          INTEGER,
    data                            TEXT COLLATE NOCASE,
    tipologia_fattura               INTEGER,
    descrizione_tipologia           TEXT COLLATE NOCASE,
    numerazione_fattura             INTEGER,
    totale_imponibile               INTEGER,
    iva                             INTEGER,
    totale_fattura                  INTEGER,
    ult_perc_sconto                 REAL,
    cliente                         INTEGER,
    ragione_sociale_dest            TEXT COLLATE NOCASE,
    indirizzo_dest                  TEXT COLLATE NOCASE,
    cap_dest                        TEXT COLLATE NOCASE,
    citta_dest                      TEXT COLLATE NOCASE,
    provincia_dest                  TEXT COLLATE NOCASE,
    nazione_dest                    TEXT COLLATE NOCASE,
    partita_iva_dest                TEXT COLLATE NOCASE,
    cf_dest                         TEXT COLLATE NOCASE,
    riferimento_bolla               TEXT COLLATE NOCASE,
    numero_ordine                   TEXT COLLATE NOCASE,
    numero_colli                    TEXT COLLATE NOCASE,
    modalita_trasporto              TEXT COLLATE NOCASE,
    forma_merce                     TEXT COLLATE NOCASE,
    porto                           TEXT COLLATE NOCASE,
    causale                         TEXT COLLATE NOCASE,
    luogo_ritiro                    TEXT COLLATE NOCASE,
    data_ora_inizio_ritiro          TEXT COLLATE NOCASE,
    peso_lordo                      TEXT COLLATE NOCASE,
    peso_netto                      TEXT COLLATE NOCASE,
    vettore                         TEXT COLLATE NOCASE,
    partita_iva_vettore             TEXT COLLATE NOCASE,
    destinazione_indirizzo          TEXT COLLATE NOCASE,
    note_fattura                    TEXT COLLATE NOCASE,
    codice_destinatario             TEXT COLLATE NOCASE,
    cig                             TEXT COLLATE NOCASE,
    cup                             TEXT COLLATE NOCASE,
    id_modalita_pagamento           INTEGER,
    modalita_pagamento              TEXT COLLATE NOCASE,
    id_condizione_pagamento         INTEGER,
    scadenza_fattura                TEXT COLLATE NOCASE,
    abi_cab_cc                      TEXT COLLATE NOCASE,
    codice_conto                    TEXT COLLATE NOCASE,
    swift                           TEXT COLLATE NOCASE,
    esigibilita_iva                 TEXT COLLATE NOCASE,
    art17                           INTEGER,
    dicituraart17                   TEXT COLLATE NOCASE,
    agente                          INTEGER,
    percentuale_provvigione_fattura REAL,
    magazzino_uscita                INTEGER,
    fp_contributo_cassa             INTEGER,
    fp_importo_ritenuta             INTEGER,
    compenso_netto                  INTEGER,
    fp_causale_pagamento            TEXT COLLATE NOCASE,
    nome_file                       TEXT COLLATE NOCASE,
    spese_spedizione                INTEGER DEFAULT 0,
    fp_tipo_cassa                   TEXT COLLATE NOCASE,
    fp_al_cassa                     REAL,
    fp_aliquota_iva_cassa           REAL,
    fp_tipo_ritenuta                TEXT COLLATE NOCASE,
    fp_aliquota_ritenuta            REAL
);

CREATE INDEX ix_fatture_uscita_cliente ON fatture_uscita (cliente);
CREATE INDEX ix_fatture_uscita_tipologia_data_numero
    ON fatture_uscita (tipologia_fattura, data, numero);
CREATE INDEX ix_fatture_uscita_numerazione_data_numero
    ON fatture_uscita (numerazione_fattura, data, numero);
CREATE INDEX ix_fatture_uscita_data ON fatture_uscita (data);
CREATE INDEX ix_fatture_uscita_agente ON fatture_uscita (agente);

CREATE VIEW v_fatture_uscita AS
SELECT
    id_numero,
    id_fattura,
    numero,
    data,
    tipologia_fattura,
    descrizione_tipologia,
    numerazione_fattura,
    totale_imponibile,
    iva,
    totale_fattura,
    ult_perc_sconto,
    cliente,
    ragione_sociale_dest,
    indirizzo_dest,
    cap_dest,
    citta_dest,
    provincia_dest,
    nazione_dest,
    partita_iva_dest,
    cf_dest,
    riferimento_bolla,
    numero_ordine,
    numero_colli,
    modalita_trasporto,
    forma_merce,
    porto,
    causale,
    luogo_ritiro,
    data_ora_inizio_ritiro,
    peso_lordo,
    peso_netto,
    vettore,
    partita_iva_vettore,
    destinazione_indirizzo,
    note_fattura,
    codice_destinatario,
    cig,
    cup,
    id_modalita_pagamento,
    modalita_pagamento,
    id_condizione_pagamento,
    scadenza_fattura,
    abi_cab_cc,
    codice_conto,
    swift,
    esigibilita_iva,
    art17,
    dicituraart17,
    agente,
    percentuale_provvigione_fattura,
    magazzino_uscita,
    fp_contributo_cassa,
    fp_importo_ritenuta,
    compenso_netto,
    fp_causale_pagamento,
    nome_file,
    spese_spedizione,
    fp_tipo_cassa,
    fp_al_cassa,
    fp_aliquota_iva_cassa,
    fp_tipo_ritenuta,
    fp_aliquota_ritenuta
FROM fatture_uscita;

-- Edit buffer: the lines of the documents open in any editor, tagged by their document key.
CREATE TABLE elementi (
    id_elemento                   INTEGER PRIMARY KEY AUTOINCREMENT,
    id_fattura                    TEXT COLLATE NOCASE NOT NULL,
    id_articolo                   INTEGER,
    quantita                      REAL,
    prezzo_unitario               REAL,
    aliquota_iva                  REAL,
    unita_misura                  TEXT COLLATE NOCASE,
    sconto                        REAL,
    totale_imponibile_riga        INTEGER,
    perc_deducibile               REAL,
    perc_deducibile_contropartita REAL,
    contropartita                 INTEGER,
    commessa                      INTEGER
);

CREATE INDEX ix_elementi_id_fattura ON elementi (id_fattura);
CREATE INDEX ix_elementi_id_articolo ON elementi (id_articolo);

-- The document keys that the running copies of the program hold (a document open in an editor):
-- a key is held by one copy at a time. The keys of a copy that no longer runs, and buffer rows
-- that no copy holds, are removed by the next copy that looks.
CREATE TABLE documenti_aperti (
    id_fattura  TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
    id_sessione TEXT COLLATE NOCASE NOT NULL
);

CREATE INDEX ix_documenti_aperti_id_sessione ON documenti_aperti (id_sessione);

CREATE VIEW v_elementi AS
SELECT
    id_elemento,
    id_fattura,
    id_articolo,
    quantita,
    prezzo_unitario,
    aliquota_iva,
    unita_misura,
    sconto,
    totale_imponibile_riga,
    perc_deducibile,
    perc_deducibile_contropartita,
    contropartita,
    commessa
FROM elementi;

-- Stored lines of every document of both directions; a document's lines are the rows with its
-- key, always replaced or deleted as a whole set. id_elemento_fatturato only names the SQLite
-- row; nothing refers to it.
CREATE TABLE elementi_fatturati (
    id_elemento_fatturato         INTEGER PRIMARY KEY,
    id_fattura                    TEXT COLLATE NOCASE NOT NULL,
    id_articolo                   INTEGER,
    quantita                      REAL,
    prezzo_unitario               REAL,
    aliquota_iva                  REAL,
    unita_misura                  TEXT COLLATE NOCASE,
    sconto                        REAL,
    totale_imponibile_riga        INTEGER,
    perc_deducibile               REAL,
    perc_deducibile_contropartita REAL,
    contropartita                 INTEGER,
    commessa                      INTEGER,
    stato                         INTEGER
);

CREATE INDEX ix_elementi_fatturati_id_fattura ON elementi_fatturati (id_fattura);
-- An article's lines by article: the columns its movements and stock read of a line ride in the
-- index, so choosing an article with thousands of lines never visits the lines table itself.
CREATE INDEX ix_elementi_fatturati_id_articolo
    ON elementi_fatturati (id_articolo, id_fattura, quantita, prezzo_unitario);

CREATE VIEW v_elementi_fatturati AS
SELECT
    id_elemento_fatturato,
    id_fattura,
    id_articolo,
    quantita,
    prezzo_unitario,
    aliquota_iva,
    unita_misura,
    sconto,
    totale_imponibile_riga,
    -- The line's net amount, the one place SQL readers (statistics, registers) take it from
    -- (incoming lines store no totale_imponibile_riga). It is the totals engine's rule
    -- (documents/totali.h): quantity x price less the discount percent (a line without a
    -- discount at full price), as ten-thousandths x rounded half to even.
    (CAST(x AS INTEGER) + CASE
        WHEN x - CAST(x AS INTEGER) > 0.5
            OR (x - CAST(x AS INTEGER) = 0.5 AND CAST(x AS INTEGER) % 2 <> 0) THEN 1
        WHEN x - CAST(x AS INTEGER) < -0.5
            OR (x - CAST(x AS INTEGER) = -0.5 AND CAST(x AS INTEGER) % 2 <> 0) THEN -1
        ELSE 0 END) AS imponibile_netto,
    perc_deducibile,
    perc_deducibile_contropartita,
    contropartita,
    commessa,
    stato
FROM (
    SELECT
        id_elemento_fatturato, id_fattura, id_articolo, quantita, prezzo_unitario, aliquota_iva,
        unita_misura, sconto, totale_imponibile_riga, perc_deducibile,
        perc_deducibile_contropartita, contropartita, commessa, stato,
        (coalesce(prezzo_unitario, 0) * coalesce(quantita, 0)
         - coalesce(prezzo_unitario, 0) * coalesce(quantita, 0) * coalesce(sconto, 0) / 100.0) * 10000.0 AS x
    FROM elementi_fatturati
);

-- codice is the electronic-invoice payment-condition code (TP01, TP02, TP03).
CREATE TABLE condizioni_pagamento (
    id_condizione INTEGER PRIMARY KEY AUTOINCREMENT,
    nome          TEXT COLLATE NOCASE,
    codice        TEXT COLLATE NOCASE
);

CREATE TABLE mezzi_viaggio (
    id_mezzo   INTEGER PRIMARY KEY AUTOINCREMENT,
    nome_mezzo TEXT COLLATE NOCASE
);

CREATE TABLE causali (
    id_causale INTEGER PRIMARY KEY AUTOINCREMENT,
    causale    TEXT COLLATE NOCASE
);

-- Indexes the ten-year benchmarks showed were needed.
-- "Lista Documenti Uscita" opens ordered by series, then newest first: its first rows come
-- straight from this index instead of a sort of every document.
CREATE INDEX ix_fatture_uscita_lista
    ON fatture_uscita (numerazione_fattura, data DESC, numero DESC);
-- The list's name filter, newest first: the name is read from the index, so rows that do not
-- match are skipped without reading the wide header row.
CREATE INDEX ix_fatture_uscita_data_numero_ragione
    ON fatture_uscita (data, numero, ragione_sociale_dest);
-- The related-documents picker's orders: its first rows come straight from these instead of a
-- sort of every document at each filter change (by type and number; by type, newest first; a
-- type's documents by series, newest first), and its number filter finds the number at once.
CREATE INDEX ix_fatture_uscita_tipo_numero ON fatture_uscita (tipologia_fattura, numero);
CREATE INDEX ix_fatture_uscita_tipo_recenti ON fatture_uscita (tipologia_fattura, data DESC, numero DESC);
CREATE INDEX ix_fatture_uscita_tipo_serie
    ON fatture_uscita (tipologia_fattura, numerazione_fattura, data DESC, numero DESC);
CREATE INDEX ix_fatture_uscita_numero ON fatture_uscita (numero);

-- The progressive part of the electronic invoices' file names, each given to one document for
-- good: the exchange system refuses a file name it has received before, also after the document
-- is deleted or renumbered.
CREATE TABLE fatture_pa_progressivi (
    progressivo TEXT PRIMARY KEY COLLATE NOCASE,
    id_numero   INTEGER NOT NULL
);

CREATE INDEX ix_fatture_pa_progressivi_id_numero ON fatture_pa_progressivi (id_numero);

-- end of documents




-- ============================================================================================
-- incoming documents
-- ============================================================================================

-- Header of every incoming document, keyed like fatture_uscita. numero is the supplier's own
-- number, typed by the user. Money: totale_imponibile, iva, totale_fattura, spese_spedizione.
CREATE TABLE fatture_entrata (
    id_numero              INTEGER PRIMARY KEY AUTOINCREMENT,
    id_fattura             TEXT COLLATE NOCASE NOT NULL UNIQUE,
    cliente                INTEGER,
    data                   TEXT COLLATE NOCASE,
    numero                 INTEGER,
    totale_imponibile      INTEGER,
    iva                    INTEGER,
    totale_fattura         INTEGER,
    tipologia_fattura      INTEGER,
    descrizione_tipologia  TEXT COLLATE NOCASE,
    ragione_sociale_dest   TEXT COLLATE NOCASE,
    indirizzo_dest         TEXT COLLATE NOCASE,
    cap_dest               TEXT COLLATE NOCASE,
    citta_dest             TEXT COLLATE NOCASE,
    provincia_dest         TEXT COLLATE NOCASE,
    partita_iva_dest       TEXT COLLATE NOCASE,
    cf_dest                TEXT COLLATE NOCASE,
    riferimento_bolla      TEXT COLLATE NOCASE,
    numero_ordine          TEXT COLLATE NOCASE,
    modalita_pagamento     TEXT COLLATE NOCASE,
    modalita_trasporto     TEXT COLLATE NOCASE,
    causale                TEXT COLLATE NOCASE,
    numero_colli           TEXT COLLATE NOCASE,
    porto                  TEXT COLLATE NOCASE,
    forma_merce            TEXT COLLATE NOCASE,
    luogo_ritiro           TEXT COLLATE NOCASE,
    data_ora_inizio_ritiro TEXT COLLATE NOCASE,
    peso_lordo             TEXT COLLATE NOCASE,
    peso_netto             TEXT COLLATE NOCASE,
    vettore                TEXT COLLATE NOCASE,
    riferimento_acquisto   TEXT COLLATE NOCASE,
    scadenza_fattura       TEXT COLLATE NOCASE,
    magazzino_entrata      INTEGER,
    destinazione_indirizzo TEXT COLLATE NOCASE,
    spese_spedizione       INTEGER DEFAULT 0
);

CREATE INDEX ix_fatture_entrata_cliente ON fatture_entrata (cliente);
CREATE INDEX ix_fatture_entrata_tipologia_data_numero
    ON fatture_entrata (tipologia_fattura, data, numero);
CREATE INDEX ix_fatture_entrata_data ON fatture_entrata (data);
-- The open items of "Pagamenti da effettuare" stand by due date: their first screen is read from
-- here instead of sorting every incoming document first.
CREATE INDEX ix_fatture_entrata_scadenza ON fatture_entrata (scadenza_fattura);

CREATE VIEW v_fatture_entrata AS
SELECT
    id_numero,
    id_fattura,
    cliente,
    data,
    numero,
    totale_imponibile,
    iva,
    totale_fattura,
    tipologia_fattura,
    descrizione_tipologia,
    ragione_sociale_dest,
    indirizzo_dest,
    cap_dest,
    citta_dest,
    provincia_dest,
    partita_iva_dest,
    cf_dest,
    riferimento_bolla,
    numero_ordine,
    modalita_pagamento,
    modalita_trasporto,
    causale,
    numero_colli,
    porto,
    forma_merce,
    luogo_ritiro,
    data_ora_inizio_ritiro,
    peso_lordo,
    peso_netto,
    vettore,
    riferimento_acquisto,
    scadenza_fattura,
    magazzino_entrata,
    destinazione_indirizzo,
    spese_spedizione
FROM fatture_entrata;

-- end of incoming documents




-- ============================================================================================
-- payments and agents
-- ============================================================================================

-- Amounts collected on outgoing documents (id_numero_fattura_pagata = fatture_uscita.id_numero).
-- modalita_pagamento is the payment kind as words, a copy of an operation type's name.
-- Money: importo_pagato.
CREATE TABLE pagamenti (
    id_pagamento             INTEGER PRIMARY KEY AUTOINCREMENT,
    id_numero_fattura_pagata INTEGER,
    importo_pagato           INTEGER,
    data_pagamento           TEXT COLLATE NOCASE,
    istituto                 TEXT COLLATE NOCASE,
    modalita_pagamento       TEXT COLLATE NOCASE,
    numero_cro               TEXT COLLATE NOCASE,
    numero_bollettino        TEXT COLLATE NOCASE
);

-- The amount rides in the index: a document's paid sum, which every settlement list works out
-- for each document it reads, comes from the index alone.
CREATE INDEX ix_pagamenti_id_numero_fattura_pagata ON pagamenti (id_numero_fattura_pagata, importo_pagato);

-- The ledger card of every customer is written a few days at a time: each piece finds its
-- payments by date here instead of reading every payment.
CREATE INDEX ix_pagamenti_data_pagamento ON pagamenti (data_pagamento);

CREATE VIEW v_pagamenti AS
SELECT
    id_pagamento,
    id_numero_fattura_pagata,
    importo_pagato,
    data_pagamento,
    istituto,
    modalita_pagamento,
    numero_cro,
    numero_bollettino
FROM pagamenti;

-- Amounts paid on incoming documents (id_numero_fattura_pagata = fatture_entrata.id_numero).
CREATE TABLE pagamenti_entrata (
    id_pagamento             INTEGER PRIMARY KEY AUTOINCREMENT,
    id_numero_fattura_pagata INTEGER,
    importo_pagato           INTEGER,
    data_pagamento           TEXT COLLATE NOCASE,
    istituto                 TEXT COLLATE NOCASE,
    modalita_pagamento       TEXT COLLATE NOCASE,
    numero_cro               TEXT COLLATE NOCASE,
    numero_bollettino        TEXT COLLATE NOCASE
);

CREATE INDEX ix_pagamenti_entrata_id_numero_fattura_pagata
    ON pagamenti_entrata (id_numero_fattura_pagata, importo_pagato);

-- The same for the suppliers' card.
CREATE INDEX ix_pagamenti_entrata_data_pagamento ON pagamenti_entrata (data_pagamento);

CREATE VIEW v_pagamenti_entrata AS
SELECT
    id_pagamento,
    id_numero_fattura_pagata,
    importo_pagato,
    data_pagamento,
    istituto,
    modalita_pagamento,
    numero_cro,
    numero_bollettino
FROM pagamenti_entrata;

CREATE TABLE agenti (
    id_agente               INTEGER PRIMARY KEY AUTOINCREMENT,
    codice_agente           TEXT COLLATE NOCASE,
    nome_agente             TEXT COLLATE NOCASE,
    cognome_agente          TEXT COLLATE NOCASE,
    ragione_sociale_agente  TEXT COLLATE NOCASE,
    percentuale_provvigione REAL
);


-- Payments made to agents. Money: importo_pagato.
CREATE TABLE pagamenti_agenti (
    id_pagamento_agente INTEGER PRIMARY KEY AUTOINCREMENT,
    agente              INTEGER,
    modalita_pagamento  TEXT COLLATE NOCASE,
    importo_pagato      INTEGER,
    data_pagamento      TEXT COLLATE NOCASE
);

CREATE INDEX ix_pagamenti_agenti_agente ON pagamenti_agenti (agente);

CREATE VIEW v_pagamenti_agenti AS
SELECT
    id_pagamento_agente,
    agente,
    modalita_pagamento,
    importo_pagato,
    data_pagamento
FROM pagamenti_agenti;

-- Means of payment offered for agent payments.
CREATE TABLE mezzi_pagamenti (
    id_mezzo_pagamento INTEGER PRIMARY KEY AUTOINCREMENT,
    nome_modalita      TEXT COLLATE NOCASE
);

-- VAT paid to the tax office. Money: importo_pagamento_iva.
CREATE TABLE pagamenti_iva (
    id_pagamento_iva      INTEGER PRIMARY KEY AUTOINCREMENT,
    data_pagamento_iva    TEXT COLLATE NOCASE,
    importo_pagamento_iva INTEGER
);

CREATE INDEX ix_pagamenti_iva_data ON pagamenti_iva (data_pagamento_iva);

CREATE VIEW v_pagamenti_iva AS
SELECT
    id_pagamento_iva,
    data_pagamento_iva,
    importo_pagamento_iva
FROM pagamenti_iva;



-- end of payments and agents




-- ============================================================================================
-- stock and movement readings
-- ============================================================================================

-- The stock and movement rebuilds read every stored line of the counting document types,
-- header first: this index holds all they read of a line, so the lines table itself is never
-- visited (measured on ten years of data: several times quicker than the lines-first plan).
CREATE INDEX ix_elementi_fatturati_movimenti
    ON elementi_fatturati (id_fattura, id_articolo, quantita, prezzo_unitario);

-- end of stock and movement readings




-- ============================================================================================
-- stock kept
-- ============================================================================================

-- What one stored line moves, the one rule of stock: a line counts when its header (either
-- direction) has a type with magazzino = 1. giacenza is the stock view's figure (quantity x the
-- type's segno as v_tipologie_documenti gives it, an outgoing line negated), netto the stock on
-- hand's (incoming minus outgoing, no segno). Both are whole millionths of a unit, so that adding
-- and taking away lines in any order gives the very sum a rebuild gives (exact up to 9 billion
-- units). Headers come first in each half: the whole-history rebuild walks them in table order
-- and reads their lines from the covering index, and a look-up by document key or by type starts
-- from its index. Whether the article is stock-managed is asked when reading, so an article's flag
-- needs no upkeep here.
CREATE VIEW v_movimenti_giacenza AS
SELECT
    t.tipo,
    f.id_fattura,
    e.id_elemento_fatturato AS id_riga,
    e.id_articolo AS articolo,
    coalesce(f.magazzino_uscita, 0) AS deposito,
    -1 AS direzione,
    -round(coalesce(e.quantita, 0) * 1000000) * t.segno AS giacenza,
    -round(coalesce(e.quantita, 0) * 1000000) AS netto
FROM fatture_uscita f CROSS JOIN v_tipologie_documenti t CROSS JOIN elementi_fatturati e
WHERE t.tipo = f.tipologia_fattura AND t.magazzino = 1 AND e.id_fattura = f.id_fattura
    AND e.id_articolo IS NOT NULL
UNION ALL
SELECT
    t.tipo,
    f.id_fattura,
    e.id_elemento_fatturato,
    e.id_articolo,
    coalesce(f.magazzino_entrata, 0),
    1,
    round(coalesce(e.quantita, 0) * 1000000) * t.segno,
    round(coalesce(e.quantita, 0) * 1000000)
FROM fatture_entrata f CROSS JOIN v_tipologie_documenti t CROSS JOIN elementi_fatturati e
WHERE t.tipo = f.tipologia_fattura AND t.magazzino = 1 AND e.id_fattura = f.id_fattura
    AND e.id_articolo IS NOT NULL;

-- The stock of every article per deposit and direction (1 incoming documents, -1 outgoing), the
-- sums of v_movimenti_giacenza, kept in step by the triggers below inside the very statement
-- that stores, changes or deletes a line, a header or a document type: whoever writes (any
-- editor, any running copy of the program, a tool on the file) cannot leave it behind.
-- righe counts the lines summed; a row whose count fell to 0 holds 0 and is read as no row.
-- giacenza and netto in millionths, as in the view.
CREATE TABLE giacenze (
    articolo  INTEGER NOT NULL,
    deposito  INTEGER NOT NULL,
    direzione INTEGER NOT NULL,
    righe     INTEGER NOT NULL,
    giacenza  INTEGER NOT NULL,
    netto     INTEGER NOT NULL,
    PRIMARY KEY (articolo, deposito, direzione)
) WITHOUT ROWID;

-- The rule giacenze was last built by. The program rebuilds the table from the stored lines
-- when the row is missing or names another rule (a file whose giacenze was added empty, or a
-- program whose rule changed); a fresh database ships it in step (no line, no row).
CREATE TABLE giacenze_regola (
    versione INTEGER NOT NULL
);

-- A change of the kept sums: each row written here is added to the row of giacenze with its
-- article, deposit and direction (made when there is none). Every trigger below writes here.
CREATE VIEW v_giacenze_variazioni AS
SELECT articolo, deposito, direzione, righe, giacenza, netto FROM giacenze;

CREATE TRIGGER giacenze_variazione INSTEAD OF INSERT ON v_giacenze_variazioni
BEGIN
    INSERT INTO giacenze (articolo, deposito, direzione, righe, giacenza, netto)
    VALUES (new.articolo, new.deposito, new.direzione, new.righe, new.giacenza, new.netto)
    ON CONFLICT DO UPDATE SET righe = righe + excluded.righe,
        giacenza = giacenza + excluded.giacenza, netto = netto + excluded.netto;
END;

-- A line stored or taken away: its own share, once its header exists (the editors store the
-- lines of a new document before its header, whose own trigger then counts them all).
CREATE TRIGGER giacenze_riga_inserita AFTER INSERT ON elementi_fatturati
BEGIN
    INSERT INTO v_giacenze_variazioni
    SELECT articolo, deposito, direzione, 1, giacenza, netto
    FROM v_movimenti_giacenza
    WHERE id_fattura = new.id_fattura AND id_riga = new.id_elemento_fatturato;
END;

CREATE TRIGGER giacenze_riga_tolta BEFORE DELETE ON elementi_fatturati
BEGIN
    INSERT INTO v_giacenze_variazioni
    SELECT articolo, deposito, direzione, -1, -giacenza, -netto
    FROM v_movimenti_giacenza
    WHERE id_fattura = old.id_fattura AND id_riga = old.id_elemento_fatturato;
END;

CREATE TRIGGER giacenze_riga_prima BEFORE UPDATE OF id_fattura, id_articolo, quantita
    ON elementi_fatturati
BEGIN
    INSERT INTO v_giacenze_variazioni
    SELECT articolo, deposito, direzione, -1, -giacenza, -netto
    FROM v_movimenti_giacenza
    WHERE id_fattura = old.id_fattura AND id_riga = old.id_elemento_fatturato;
END;

CREATE TRIGGER giacenze_riga_dopo AFTER UPDATE OF id_fattura, id_articolo, quantita
    ON elementi_fatturati
BEGIN
    INSERT INTO v_giacenze_variazioni
    SELECT articolo, deposito, direzione, 1, giacenza, netto
    FROM v_movimenti_giacenza
    WHERE id_fattura = new.id_fattura AND id_riga = new.id_elemento_fatturato;
END;

-- A header stored, deleted, or given another key, type or deposit: all its lines at once, in
-- its own direction only.
CREATE TRIGGER giacenze_uscita_inserita AFTER INSERT ON fatture_uscita
BEGIN
    INSERT INTO v_giacenze_variazioni
    SELECT articolo, deposito, direzione, count(*), total(giacenza), total(netto)
    FROM v_movimenti_giacenza WHERE id_fattura = new.id_fattura AND direzione = -1
    GROUP BY articolo, deposito, direzione;
END;

CREATE TRIGGER giacenze_uscita_tolta BEFORE DELETE ON fatture_uscita
BEGIN
    INSERT INTO v_giacenze_variazioni
    SELECT articolo, deposito, direzione, -count(*), -total(giacenza), -total(netto)
    FROM v_movimenti_giacenza WHERE id_fattura = old.id_fattura AND direzione = -1
    GROUP BY articolo, deposito, direzione;
END;

CREATE TRIGGER giacenze_uscita_prima
    BEFORE UPDATE OF id_fattura, tipologia_fattura, magazzino_uscita ON fatture_uscita
    WHEN old.id_fattura IS NOT new.id_fattura OR old.tipologia_fattura IS NOT new.tipologia_fattura
        OR old.magazzino_uscita IS NOT new.magazzino_uscita
BEGIN
    INSERT INTO v_giacenze_variazioni
    SELECT articolo, deposito, direzione, -count(*), -total(giacenza), -total(netto)
    FROM v_movimenti_giacenza WHERE id_fattura = old.id_fattura AND direzione = -1
    GROUP BY articolo, deposito, direzione;
END;

CREATE TRIGGER giacenze_uscita_dopo
    AFTER UPDATE OF id_fattura, tipologia_fattura, magazzino_uscita ON fatture_uscita
    WHEN old.id_fattura IS NOT new.id_fattura OR old.tipologia_fattura IS NOT new.tipologia_fattura
        OR old.magazzino_uscita IS NOT new.magazzino_uscita
BEGIN
    INSERT INTO v_giacenze_variazioni
    SELECT articolo, deposito, direzione, count(*), total(giacenza), total(netto)
    FROM v_movimenti_giacenza WHERE id_fattura = new.id_fattura AND direzione = -1
    GROUP BY articolo, deposito, direzione;
END;

CREATE TRIGGER giacenze_entrata_inserita AFTER INSERT ON fatture_entrata
BEGIN
    INSERT INTO v_giacenze_variazioni
    SELECT articolo, deposito, direzione, count(*), total(giacenza), total(netto)
    FROM v_movimenti_giacenza WHERE id_fattura = new.id_fattura AND direzione = 1
    GROUP BY articolo, deposito, direzione;
END;

CREATE TRIGGER giacenze_entrata_tolta BEFORE DELETE ON fatture_entrata
BEGIN
    INSERT INTO v_giacenze_variazioni
    SELECT articolo, deposito, direzione, -count(*), -total(giacenza), -total(netto)
    FROM v_movimenti_giacenza WHERE id_fattura = old.id_fattura AND direzione = 1
    GROUP BY articolo, deposito, direzione;
END;

CREATE TRIGGER giacenze_entrata_prima
    BEFORE UPDATE OF id_fattura, tipologia_fattura, magazzino_entrata ON fatture_entrata
    WHEN old.id_fattura IS NOT new.id_fattura OR old.tipologia_fattura IS NOT new.tipologia_fattura
        OR old.magazzino_entrata IS NOT new.magazzino_entrata
BEGIN
    INSERT INTO v_giacenze_variazioni
    SELECT articolo, deposito, direzione, -count(*), -total(giacenza), -total(netto)
    FROM v_movimenti_giacenza WHERE id_fattura = old.id_fattura AND direzione = 1
    GROUP BY articolo, deposito, direzione;
END;

CREATE TRIGGER giacenze_entrata_dopo
    AFTER UPDATE OF id_fattura, tipologia_fattura, magazzino_entrata ON fatture_entrata
    WHEN old.id_fattura IS NOT new.id_fattura OR old.tipologia_fattura IS NOT new.tipologia_fattura
        OR old.magazzino_entrata IS NOT new.magazzino_entrata
BEGIN
    INSERT INTO v_giacenze_variazioni
    SELECT articolo, deposito, direzione, count(*), total(giacenza), total(netto)
    FROM v_movimenti_giacenza WHERE id_fattura = new.id_fattura AND direzione = 1
    GROUP BY articolo, deposito, direzione;
END;

-- A document type added, deleted, or given another key, sign or stock flag: every line of its
-- documents, both directions (a change of a busy type reads all its lines once).
CREATE TRIGGER giacenze_tipo_inserito AFTER INSERT ON tipologie_documenti
BEGIN
    INSERT INTO v_giacenze_variazioni
    SELECT articolo, deposito, direzione, count(*), total(giacenza), total(netto)
    FROM v_movimenti_giacenza WHERE tipo = new.tipo
    GROUP BY articolo, deposito, direzione;
END;

CREATE TRIGGER giacenze_tipo_tolto BEFORE DELETE ON tipologie_documenti
BEGIN
    INSERT INTO v_giacenze_variazioni
    SELECT articolo, deposito, direzione, -count(*), -total(giacenza), -total(netto)
    FROM v_movimenti_giacenza WHERE tipo = old.tipo
    GROUP BY articolo, deposito, direzione;
END;

CREATE TRIGGER giacenze_tipo_prima BEFORE UPDATE OF tipo, segno, magazzino ON tipologie_documenti
    WHEN old.tipo IS NOT new.tipo OR old.segno IS NOT new.segno
        OR old.magazzino IS NOT new.magazzino
BEGIN
    INSERT INTO v_giacenze_variazioni
    SELECT articolo, deposito, direzione, -count(*), -total(giacenza), -total(netto)
    FROM v_movimenti_giacenza WHERE tipo = old.tipo
    GROUP BY articolo, deposito, direzione;
END;

CREATE TRIGGER giacenze_tipo_dopo AFTER UPDATE OF tipo, segno, magazzino ON tipologie_documenti
    WHEN old.tipo IS NOT new.tipo OR old.segno IS NOT new.segno
        OR old.magazzino IS NOT new.magazzino
BEGIN
    INSERT INTO v_giacenze_variazioni
    SELECT articolo, deposito, direzione, count(*), total(giacenza), total(netto)
    FROM v_movimenti_giacenza WHERE tipo = new.tipo
    GROUP BY articolo, deposito, direzione;
END;

-- end of stock kept




-- ============================================================================================
-- ledger
-- ============================================================================================

-- Operation types of ledger entries; the types whose name contains "effettuato pagamento" are
-- also the payment kinds of the payment windows.
--   dare_avere 0 DARE, 1 AVERE; tipo_operazione 1 customers, 2 suppliers, 3 banks, 4 both;
--   movimento_cassa 0 in, 1 out, 3 none; in_prima_nota 0 yes, 1 no; da_sommare_fc 1 yes, 0 no.
CREATE TABLE tipologie_operazioni (
    id_tipologia_operazione INTEGER PRIMARY KEY AUTOINCREMENT,
    nome_operazione         TEXT COLLATE NOCASE,
    dare_avere              INTEGER,
    tipo_operazione         INTEGER,
    movimento_cassa         INTEGER,
    in_prima_nota           INTEGER,
    da_sommare_fc           INTEGER
);

-- Manual ledger entries. commessa is the job of the entry (commesse.id_commessa).
-- Money: every amount column.
CREATE TABLE mastro (
    id_scrittura          INTEGER PRIMARY KEY AUTOINCREMENT,
    cliente               INTEGER,
    tipologia_operazione  INTEGER,
    data_scrittura        TEXT COLLATE NOCASE,
    descrizione_scrittura TEXT COLLATE NOCASE,
    imponibile_scrittura  INTEGER,
    iva_scrittura         INTEGER,
    spese_pagamento       INTEGER,
    dare                  INTEGER,
    avere                 INTEGER,
    saldo                 INTEGER,
    entrata               INTEGER,
    uscita                INTEGER,
    fuori_cassa           INTEGER,
    id_fattura            TEXT COLLATE NOCASE,
    id_pagamento          INTEGER,
    id_pagamento_entrata  INTEGER,
    commessa              INTEGER
);

CREATE INDEX ix_mastro_cliente_data ON mastro (cliente, data_scrittura);
CREATE INDEX ix_mastro_data ON mastro (data_scrittura);
CREATE INDEX ix_mastro_commessa ON mastro (commessa);

CREATE VIEW v_mastro AS
SELECT
    id_scrittura,
    cliente,
    tipologia_operazione,
    data_scrittura,
    descrizione_scrittura,
    imponibile_scrittura,
    iva_scrittura,
    spese_pagamento,
    dare,
    avere,
    saldo,
    entrata,
    uscita,
    fuori_cassa,
    id_fattura,
    id_pagamento,
    id_pagamento_entrata,
    commessa
FROM mastro;

-- Costs and revenues: an account (clienti.categoria) belongs to a category, a category to a
-- macro-category, whose numero says costs (41) or revenues (70).
CREATE TABLE macrocategorie_conti (
    id_macro_categoria   INTEGER PRIMARY KEY AUTOINCREMENT,
    nome_macro_categoria TEXT COLLATE NOCASE,
    numero               INTEGER
);

CREATE TABLE categorie_conti (
    id_categoria   INTEGER PRIMARY KEY AUTOINCREMENT,
    nome_categoria TEXT COLLATE NOCASE,
    macrocategoria INTEGER
);

CREATE TABLE stati_commesse (
    id_stato   INTEGER PRIMARY KEY,
    nome_stato TEXT COLLATE NOCASE
);

CREATE TABLE commesse (
    id_commessa INTEGER PRIMARY KEY AUTOINCREMENT,
    cliente     INTEGER,
    nome        TEXT COLLATE NOCASE,
    data_inizio TEXT COLLATE NOCASE,
    data_fine   TEXT COLLATE NOCASE,
    stato       INTEGER,
    note        TEXT COLLATE NOCASE
);

CREATE INDEX ix_commesse_cliente ON commesse (cliente);

-- end of ledger
