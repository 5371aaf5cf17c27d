-- Rows the database ships with; loaded after schema.sql into a fresh database.
-- No window writes these rows (besides the company row, which is edited but never created).
-- Money values, where any, are INTEGER ten-thousandths of a euro.
-- The towns are not here: they ship in comuni.sql.


-- ============================================================================================
-- login and session
-- ============================================================================================

-- The administrator; the hash is that of the default password kept in parametri.
INSERT INTO utenti (login, password) VALUES
    ('admin', '$argon2id$v=19$m=19456,t=2,p=1$QNxNoFuJuJlcZdo3LmYNXQ$xihiOcz2SqWBmiZwoA5A8b1vTfA/jPkVi3U36/dNd1w');

-- The password put in the box when the user name is left empty.
INSERT INTO parametri (nome_parametro, valore_parametro) VALUES
    ('password_predefinita', 'tuvmek');

-- end of login and session




-- ============================================================================================
-- company and general registries
-- ============================================================================================

-- The company row holds no firm's identity: name, addresses, towns, tax numbers, contacts and
-- bank coordinates are the user's to fill in the company window (until then the prints and the
-- electronic invoice refuse or come out empty rather than naming a firm that is not the user's).
-- It keeps only what the program needs to work: the backup folder (beside the program) and the
-- electronic-invoice defaults, which no window edits (ordinary tax regime, the professional's
-- pension-fund and withholding codes and rates, the exemption codes of VAT-free lines).
INSERT INTO azienda (
    id_azienda, ragione_sociale, citta, citta_operativo, dir_backup, regime_fiscale,
    fp_tipo_cassa, fp_tipo_ritenuta, fp_aliquota_ritenuta, fp_al_cassa, fp_aliquota_iva,
    fp_aliquota_iva_cassa, natura_esenzione_cassa, natura_esenzione_iva
) VALUES (
    1, '', 0, 0, 'backup', 'RF01',
    'TC22', 'RT01', 20, 4, 22,
    22, 'N4', 'N2.2'
);

INSERT INTO tipi_conto (id_tipo_conto, nome) VALUES
    (1, 'Cliente'),
    (2, 'Fornitore'),
    (3, 'Banca'),
    (4, 'Conto generico'),
    (5, 'Erario e enti previdenziali'),
    (6, 'Fornitore di servizi');

-- codice: the electronic-invoice payment-method codes.
INSERT INTO modalita_pagamenti (id_modalita, modalita, priorita, codice) VALUES
    (1, 'Contanti', 40, 'MP01'),
    (2, 'Assegno', 20, 'MP02'),
    (3, 'Assegno circolare', 10, 'MP03'),
    (4, 'Bonifico', 100, 'MP05'),
    (5, 'Carta di pagamento', 30, 'MP08'),
    (6, 'Ri.Ba.', 60, 'MP12');

-- conti_bancari ships empty: the firm's own bank accounts are the user's to add.

-- tipo 1 is the invoice (the only type whose electronic invoice carries the transport data);
-- tipo 3 is the supplier's delivery note, for which the incoming editor hides the
-- delivery-note reference and the payment method. Invoices and credit notes share series 1.
-- Incoming types are not printed, so they name no report.
INSERT INTO tipologie_documenti (
    tipo, nome, ordine, entrata, uscita, numerazione, segno, magazzino, proponi_prezzi,
    mov_cassa, report, codice_pa, soggetto_ritenuta, soggetto_cassa
) VALUES
    (1, 'Fattura',                   1, 0, 1, 1,  1, 1, 1, 1, 'fattura.rpt',               'TD01', 0, 0),
    (2, 'DDT - Bolla di consegna',   2, 0, 1, 2,  1, 1, 1, 0, 'ddt.rpt',                   '',     0, 0),
    (3, 'DDT fornitore',            11, 1, 0, 3,  1, 1, 1, 0, '',                          '',     0, 0),
    (4, 'Nota di credito',           4, 0, 1, 1, -1, 0, 1, 1, 'fattura.rpt',               'TD04', 0, 0),
    (5, 'Ordine cliente',            3, 0, 1, 5,  1, 0, 1, 2, 'ordine.rpt',                '',     0, 0),
    (6, 'Fattura professionista',    5, 0, 2, 1,  1, 0, 1, 1, 'fattura_professionista.rpt', 'TD01', 1, 1),
    (7, 'Fattura acquisto',         10, 1, 0, 7,  1, 1, 1, 1, '',                          '',     0, 0),
    (8, 'Nota di credito fornitore',12, 1, 0, 7, -1, 0, 1, 1, '',                          '',     0, 0),
    (9, 'Ordine a fornitore',       13, 1, 0, 9,  1, 0, 1, 2, '',                          '',     0, 0),
    -- The invoice of goods already sent with a delivery note: the note moved the stock, so this
    -- type does not move it again.
    (11, 'Fattura differita',        7, 0, 1, 1,  1, 0, 1, 1, 'fattura.rpt',               'TD24', 0, 0);

-- end of company and general registries




-- ============================================================================================
-- articles and deposits
-- ============================================================================================

-- One deposit and one category, so that a new firm can make its first articles and invoices at once.
-- The deposit's address is the firm's to fill in.
INSERT INTO magazzini (id_magazzino, nome, indirizzo, citta, priorita) VALUES
    (1, 'MAGAZZINO CENTRALE', '', '', 1);
INSERT INTO tipologie (id_tipologia, nome, descrizione_tipologia, priorita, listino) VALUES
    (1, 'GENERICA', 'Articoli vari', 1, 1);

-- end of articles and deposits




-- ============================================================================================
-- documents
-- ============================================================================================

-- codice: the electronic-invoice payment-condition codes (TP01 by instalments, TP02 in full,
-- TP03 advance payment).
INSERT INTO condizioni_pagamento (id_condizione, nome, codice) VALUES
    (1, 'Rimessa diretta', 'TP02'),
    (2, '30 gg d.f.f.m.', 'TP02'),
    (3, '60 gg d.f.f.m.', 'TP02'),
    (4, '30/60 gg d.f.f.m.', 'TP01'),
    (5, '30/60/90 gg d.f.f.m.', 'TP01'),
    (6, 'Anticipato', 'TP03');

INSERT INTO mezzi_viaggio (id_mezzo, nome_mezzo) VALUES
    (1, 'MITTENTE'),
    (2, 'DESTINATARIO'),
    (3, 'VETTORE'),
    (4, 'CORRIERE');

INSERT INTO causali (id_causale, causale) VALUES
    (1, 'VENDITA'),
    (2, 'RESO'),
    (3, 'C/VISIONE'),
    (4, 'C/RIPARAZIONE'),
    (5, 'C/LAVORAZIONE'),
    (6, 'OMAGGIO'),
    (7, 'TRASFERIMENTO TRA DEPOSITI');

-- end of documents




-- ============================================================================================
-- incoming documents
-- ============================================================================================

-- end of incoming documents




-- ============================================================================================
-- payments and agents
-- ============================================================================================

INSERT INTO mezzi_pagamenti (id_mezzo_pagamento, nome_modalita) VALUES
    (1, 'Contanti'),
    (2, 'Assegno'),
    (3, 'Bonifico bancario'),
    (4, 'Carta di credito');

-- pagamenti_iva ships empty: any row would be a VAT payment the firm never made.

-- end of payments and agents




-- ============================================================================================
-- warehouse work tables
-- ============================================================================================

-- end of warehouse work tables




-- ============================================================================================
-- stock kept
-- ============================================================================================

-- A fresh database holds no line, so its empty giacenze is in step with the program's rule.
INSERT INTO giacenze_regola (versione) VALUES (3);

-- end of stock kept




-- ============================================================================================
-- statistics work tables
-- ============================================================================================

-- end of statistics work tables




-- ============================================================================================
-- ledger
-- ============================================================================================

-- The names containing "effettuato pagamento" are the payment kinds of the payment windows:
-- those with tipo_operazione 2 are offered for payments made to suppliers too.
INSERT INTO tipologie_operazioni (
    id_tipologia_operazione, nome_operazione, dare_avere, tipo_operazione, movimento_cassa,
    in_prima_nota, da_sommare_fc
) VALUES
    (1,  'Cliente ha effettuato pagamento in contanti',  0, 1, 0, 0, 0),
    (2,  'Cliente ha effettuato pagamento con bonifico', 0, 1, 0, 0, 0),
    (3,  'Cliente ha effettuato pagamento con assegno',  0, 1, 0, 0, 0),
    (4,  'Effettuato pagamento a fornitore in contanti', 1, 2, 1, 0, 0),
    (5,  'Effettuato pagamento a fornitore con bonifico', 1, 2, 1, 0, 0),
    (6,  'Effettuato pagamento a fornitore con assegno', 1, 2, 1, 0, 0),
    (7,  'Fattura emessa',                               1, 1, 3, 1, 1),
    (8,  'Fattura ricevuta',                             0, 2, 3, 1, 1),
    (9,  'Versamento in banca',                          0, 3, 1, 0, 0),
    (10, 'Prelievo dalla banca',                         1, 3, 0, 0, 0),
    (11, 'Spese bancarie',                               1, 3, 3, 0, 1),
    (12, 'Giroconto',                                    0, 4, 3, 1, 1);

INSERT INTO macrocategorie_conti (id_macro_categoria, nome_macro_categoria, numero) VALUES
    (1, 'Costi', 41),
    (2, 'Ricavi', 70);

INSERT INTO categorie_conti (id_categoria, nome_categoria, macrocategoria) VALUES
    (1, 'Acquisti di merci', 1),
    (2, 'Servizi', 1),
    (3, 'Spese generali', 1),
    (4, 'Vendite di merci', 2),
    (5, 'Prestazioni di servizi', 2);

INSERT INTO stati_commesse (id_stato, nome_stato) VALUES
    (1, 'Aperta'),
    (2, 'In corso'),
    (3, 'Sospesa'),
    (4, 'Chiusa');

-- end of ledger
