# Fails when a file of the engine library includes a widget: a Qt header of the widget, print or
# chart modules (in whatever form it is written), or a header of the program's windows. The
# engine includes only its own headers, the standard library and Qt's non-widget modules.
#
# Each include is followed to the file the compiler would take: a quoted name is looked for
# beside the including file first, then in the source folder and the widget modules' folders (and
# the Qt folder above them), with "." and ".." resolved. That file is judged, whatever the spelling
# that reached it: "Fatture_uscita.h" from documents/ and "../app/liste.h" are the windows' own.
#
#   cmake -DMOTORE=<file listing the engine's files> -DFINESTRE=<file listing the windows' files>
#         -DMODULI=<file listing the widget modules' include folders> -DRADICE=<source folder>
#         -P motore_senza_finestre.cmake
cmake_minimum_required(VERSION 3.25)

# A path in one form: absolute, "." and ".." resolved, no trailing slash.
function(percorso_normale percorso risultato)
  cmake_path(ABSOLUTE_PATH percorso NORMALIZE OUTPUT_VARIABLE normale)
  string(REGEX REPLACE "(.)/$" "\\1" normale "${normale}")
  set(${risultato} "${normale}" PARENT_SCOPE)
endfunction()

# Reads a list file into a list of normal paths.
function(leggi_percorsi file risultato)
  file(STRINGS "${file}" righe)
  set(percorsi "")
  foreach(riga IN LISTS righe)
    if(NOT riga STREQUAL "")
      percorso_normale("${riga}" p)
      list(APPEND percorsi "${p}")
    endif()
  endforeach()
  set(${risultato} "${percorsi}" PARENT_SCOPE)
endfunction()

leggi_percorsi("${MOTORE}" motore)
leggi_percorsi("${FINESTRE}" finestre)
leggi_percorsi("${MODULI}" moduli)
percorso_normale("${RADICE}" radice)

# Where an include is looked for after the including file's own folder.
set(radici "${radice}")
foreach(cartella IN LISTS moduli)
  cmake_path(GET cartella PARENT_PATH sopra)
  list(APPEND radici "${cartella}" "${sopra}")
endforeach()
list(REMOVE_DUPLICATES radici)

# True when `percorso` is `cartella` or lies inside it.
function(dentro percorso cartella risultato)
  string(LENGTH "${cartella}/" n)
  string(SUBSTRING "${percorso}/" 0 ${n} inizio)
  if(inizio STREQUAL "${cartella}/")
    set(${risultato} TRUE PARENT_SCOPE)
  else()
    set(${risultato} FALSE PARENT_SCOPE)
  endif()
endfunction()

set(errori "")
foreach(file IN LISTS motore)
  cmake_path(GET file PARENT_PATH cartella_file)
  file(STRINGS "${file}" righe REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(riga IN LISTS righe)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"].*$" "\\1" apertura "${riga}")
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" incluso "${riga}")

    # The file the compiler takes: the first that exists along the search order.
    set(candidati ${radici})
    if(apertura STREQUAL "\"")
      list(PREPEND candidati "${cartella_file}")
    endif()
    set(reale "")
    foreach(base IN LISTS candidati)
      percorso_normale("${base}/${incluso}" p)
      if(EXISTS "${p}" AND NOT IS_DIRECTORY "${p}")
        set(reale "${p}")
        break()
      endif()
    endforeach()

    set(motivo "")
    if(reale)
      foreach(cartella IN LISTS moduli)
        dentro("${reale}" "${cartella}" in_modulo)
        if(in_modulo)
          set(motivo "a widget module's header")
        endif()
      endforeach()
      dentro("${reale}" "${radice}" nel_programma)
      if(NOT motivo AND nel_programma)
        if(reale IN_LIST finestre)
          set(motivo "a window's header")
        elseif(NOT reale IN_LIST motore)
          set(motivo "a header outside the engine library")
        endif()
      endif()
    elseif(incluso MATCHES "^Qt(Widgets|PrintSupport|Charts|OpenGLWidgets)(/|$)")
      # Spelled as a widget module's header, though its folder was not given.
      set(motivo "a widget module's header")
    endif()
    if(motivo)
      file(RELATIVE_PATH nome "${radice}" "${file}")
      string(APPEND errori "  ${nome} includes ${incluso}: ${motivo}\n")
    endif()
  endforeach()
endforeach()

if(errori)
  message(FATAL_ERROR "The engine library must include no widget:\n${errori}")
endif()
