# Fails when a program or library needs a Qt Widgets (or Print Support)
# library: the services libraries and jelavactl, the services' door, link
# no screen. Run after linking with -DPROGRAM=<file>.
find_program(READELF readelf REQUIRED)
execute_process(COMMAND ${READELF} -d ${PROGRAM} OUTPUT_VARIABLE _dynamic RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${PROGRAM}")
endif()
string(REGEX MATCHALL "\\[libQt6(Widgets|PrintSupport|MultimediaWidgets)[^]]*\\]" _screens "${_dynamic}")
if(_screens)
  get_filename_component(_name ${PROGRAM} NAME)
  message(FATAL_ERROR "${_name} needs ${_screens}: a screen reached the services")
endif()
