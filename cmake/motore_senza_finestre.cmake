# Fails when a file of the engine library includes a widget: a Qt header of the widget, print or
# chart modules (in whatever form it is written), or a header of the program's windows. The
# engine includes only its own headers, the standard library and Qt's non-widget modules.
#
#   cmake -DMOTORE=<file listing the engine's files> -DFINESTRE=<file listing the windows' files>
#         -DMODULI=<file listing the widget modules' include folders> -DRADICE=<source folder>
#         -P motore_senza_finestre.cmake
cmake_minimum_required(VERSION 3.25)
file(STRINGS "${MOTORE}" motore)
file(STRINGS "${FINESTRE}" finestre)
file(STRINGS "${MODULI}" moduli)

set(errori "")
foreach(file IN LISTS motore)
  file(STRINGS "${file}" righe REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(riga IN LISTS righe)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" incluso "${riga}")
    set(motivo "")
    if(incluso MATCHES "^Qt(Widgets|PrintSupport|Charts|OpenGLWidgets)/")
      set(motivo "a widget module's header")
    elseif(NOT incluso MATCHES "/")
      foreach(cartella IN LISTS moduli)
        if(EXISTS "${cartella}/${incluso}")
          set(motivo "a widget module's header")
        endif()
      endforeach()
    endif()
    if(NOT motivo AND EXISTS "${RADICE}/${incluso}")
      if("${RADICE}/${incluso}" IN_LIST finestre)
        set(motivo "a window's header")
      elseif(NOT "${RADICE}/${incluso}" IN_LIST motore)
        set(motivo "a header outside the engine library")
      endif()
    endif()
    if(motivo)
      file(RELATIVE_PATH nome "${RADICE}" "${file}")
      string(APPEND errori "  ${nome} includes ${incluso}: ${motivo}\n")
    endif()
  endforeach()
endforeach()

if(errori)
  message(FATAL_ERROR "The engine library must include no widget:\n${errori}")
endif()
