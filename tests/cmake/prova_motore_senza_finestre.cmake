# The engine boundary check run on small source trees: each tree whose engine file reaches a
# window, a message box or a widget module, however the include is spelled, must fail and name
# the include; the clean tree must pass.
#
#   cmake -DCONTROLLO=<cmake/motore_senza_finestre.cmake> -DLAVORO=<scratch folder>
#         -P prova_motore_senza_finestre.cmake
cmake_minimum_required(VERSION 3.25)

# The tree every case starts from: engine and window files in two folders, and a stand-in Qt
# with a widget module, a print module and the core module beside them.
set(MOTORE_BASE app/nucleo.h app/condivisi.h documents/documento.h documents/salvataggio.cpp)
set(FINESTRE_BASE app/liste.h app/modulo.h platform/messaggi.h documents/Fatture_uscita.h)
# A header of the source tree that neither library lists.
set(ALTRI_BASE platform/altro.h)
set(QT_FILE qt/QtWidgets/QWidget qt/QtWidgets/qwidget.h qt/QtWidgets/QtWidgets qt/QtPrintSupport/QPrinter
            qt/QtCore/QString qt/QtCore/qstring.h)

# Makes the tree for one case, the engine file `documents/salvataggio.cpp` holding `righe`, and
# runs the check. Sets `esito` (the exit code) and `uscita` (what it printed).
function(prova caso righe)
  set(radice "${LAVORO}/${caso}/sorgenti")
  file(REMOVE_RECURSE "${LAVORO}/${caso}")
  foreach(f IN LISTS MOTORE_BASE FINESTRE_BASE ALTRI_BASE)
    file(WRITE "${radice}/${f}" "#pragma once\n")
  endforeach()
  foreach(f IN LISTS QT_FILE)
    file(WRITE "${LAVORO}/${caso}/${f}" "#pragma once\n")
  endforeach()
  file(WRITE "${radice}/documents/salvataggio.cpp" "${righe}\n")

  set(motore "")
  foreach(f IN LISTS MOTORE_BASE)
    string(APPEND motore "${radice}/${f}\n")
  endforeach()
  set(finestre "")
  foreach(f IN LISTS FINESTRE_BASE)
    string(APPEND finestre "${radice}/${f}\n")
  endforeach()
  file(WRITE "${LAVORO}/${caso}/motore.txt" "${motore}")
  file(WRITE "${LAVORO}/${caso}/finestre.txt" "${finestre}")
  file(WRITE "${LAVORO}/${caso}/moduli.txt" "${LAVORO}/${caso}/qt/QtWidgets\n${LAVORO}/${caso}/qt/QtPrintSupport\n")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" "-DMOTORE=${LAVORO}/${caso}/motore.txt" "-DFINESTRE=${LAVORO}/${caso}/finestre.txt"
            "-DMODULI=${LAVORO}/${caso}/moduli.txt" "-DRADICE=${radice}" -P "${CONTROLLO}"
    RESULT_VARIABLE r
    OUTPUT_VARIABLE o
    ERROR_VARIABLE o)
  set(esito "${r}" PARENT_SCOPE)
  set(uscita "${o}" PARENT_SCOPE)
endfunction()

set(fallite "")

# Each case must be refused, the message naming the include.
set(rifiutati
    "finestra nella stessa cartella|#include \"Fatture_uscita.h\"|Fatture_uscita.h: a window's header"
    "finestra per ../|#include \"../app/liste.h\"|../app/liste.h: a window's header"
    "finestra per ./ e ../ insieme|#include \"./../documents/../app/modulo.h\"|modulo.h: a window's header"
    "finestra dalla radice|#include \"app/modulo.h\"|app/modulo.h: a window's header"
    "finestra tra parentesi angolari|#include <app/liste.h>|app/liste.h: a window's header"
    "messaggi|#include \"../platform/messaggi.h\"|messaggi.h: a window's header"
    "nome di classe|#include <QWidget>|QWidget: a widget module's header"
    "nome di classe tra virgolette|#include \"QWidget\"|QWidget: a widget module's header"
    "modulo e classe|#include <QtWidgets/QWidget>|QtWidgets/QWidget: a widget module's header"
    "file minuscolo|#include <qwidget.h>|qwidget.h: a widget module's header"
    "modulo e file minuscolo|#include <QtWidgets/qwidget.h>|QtWidgets/qwidget.h: a widget module's header"
    "modulo intero|#include <QtWidgets>|QtWidgets: a widget module's header"
    "spazi intorno|  #  include   <QWidget>|QWidget: a widget module's header"
    "stampa|#include <QPrinter>|QPrinter: a widget module's header"
    "grafici senza cartella|#include <QtCharts/QChartView>|QtCharts/QChartView: a widget module's header"
    "intestazione fuori dal motore|#include \"../platform/altro.h\"|altro.h: a header outside the engine library")
foreach(riga IN LISTS rifiutati)
  string(REPLACE "|" ";" parti "${riga}")
  list(GET parti 0 caso)
  list(GET parti 1 include)
  list(GET parti 2 atteso)
  string(MAKE_C_IDENTIFIER "${caso}" cartella)
  prova("${cartella}" "#include \"documento.h\"\n${include}")
  string(FIND "${uscita}" "${atteso}" trovato)
  if(esito EQUAL 0 OR trovato EQUAL -1)
    string(APPEND fallite "  ${caso}: exit ${esito}, expected \"${atteso}\" in:\n${uscita}\n")
  endif()
endforeach()

# The engine's own headers by every route, Qt's core and the standard library: passes.
prova(pulito "#include \"documento.h\"
#include \"./documento.h\"
#include \"../app/nucleo.h\"
#include \"app/condivisi.h\"
#include <documents/documento.h>
#include <QString>
#include <QtCore/QString>
#include <qstring.h>
#include <vector>
// #include is mentioned here in a comment only
int x;")
if(NOT esito EQUAL 0)
  string(APPEND fallite "  pulito: exit ${esito}:\n${uscita}\n")
endif()

if(fallite)
  message(FATAL_ERROR "The engine boundary check judged wrongly:\n${fallite}")
endif()
