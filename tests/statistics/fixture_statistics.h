#pragma once
// One small firm's year 2015 (and one document of 2014) on which every statistic of the folder
// is checked. Amounts in comments are euros; the tables keep ten-thousandths.
//
// Parties: 1 ROSSI SRL and 2 BIANCHI SPA (customers), 3 VERDI FORNITURE SRL (supplier, stored
// on its documents under its old name FORNITURE VERDI SNC), 4 BANCA POPOLARE (bank), 5 SENZA
// COMUNE (customer whose town is missing). Categories 10 VITI, 11 BULLONI, 12 VITI (a second
// category of the same name); articles 100 (V1, cat. 10), 101 (B1, cat. 11), 102 (V2, cat. 12).
// Document type 10 "Reso ordine cliente" is an order-class type with sign -1.
//
// Outgoing (number, date, type, party, further discount: lines as qty x price less discount):
//   u1 1 10/01/2015 Fattura c1 10%:   V1 2x50, B1 1x200 -50%     taxable 180, VAT 39,60
//   u2 1 15/02/2015 Nota di credito c1 0%: V1 1x30               taxable -30, VAT -6,60
//   u3 1 20/04/2015 Fattura professionista c2 (none): V2 1x95    taxable 95, VAT 20,90
//   u4 1 01/03/2015 Ordine cliente c2 (none): B1 3x10, V2 1x5, V1 1x10   taxable 45
//   u5 1 05/03/2015 Reso ordine cliente c2 (none): B1 1x10       taxable -10
//   u6 2 20/05/2015 Fattura c1 stored as ROSSI S.R.L. 0%: V1 1x20   taxable 20, VAT 4,40
//   u7 10 31/12/2014 Fattura c2 0%: B1 1x1000                    taxable 1000, VAT 220
// Incoming, all from party 3:
//   e1 31/03/2015 Fattura acquisto: V1 10x5, B1 4x20 -25%        taxable 110, VAT 24,20
//   e2 05/05/2015 Nota di credito fornitore: B1 1x20             taxable -20, VAT -4,40
//   e3 01/02/2015 Ordine a fornitore: V1 2x7                     taxable 14
// Payments: u1 three (100 on 20/01, 50 on 20/02, 69,60 on 20/03/2015), e1 one (134,20 on
// 30/04/2015). VAT payments: 10 on 16/02/2015 and 5 on 16/01/2010.
class AmbienteTest;

void dati_statistiche(AmbienteTest &amb);
