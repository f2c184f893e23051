# Fails when the program needs a Qt Widgets (or Print Support) library:
# jelavactl is the services' door and links no screen.
find_program(READELF readelf REQUIRED)
execute_process(COMMAND ${READELF} -d ${PROGRAM} OUTPUT_VARIABLE _dynamic RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "readelf failed on ${PROGRAM}")
endif()
string(REGEX MATCHALL "\\[libQt6(Widgets|PrintSupport|MultimediaWidgets)[^]]*\\]" _screens "${_dynamic}")
if(_screens)
  message(FATAL_ERROR "jelavactl needs ${_screens}: a screen reached the services' program")
endif()
