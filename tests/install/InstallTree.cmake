# The installed tree as an agency's workstation gets it: installs the build
# into a temporary prefix and starts jelavactl from there, with no build
# tree on its library path; the installed program keeps its settings in
# the user's data folder.
# Run by ctest: cmake -DBUILD_DIR=... -DWORK_DIR=... -P InstallTree.cmake
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
foreach(expected bin/jelava bin/jelavactl share/jelava/report/style.fs3 share/jelava/img/splash.jpg
                 share/applications/jelava.desktop share/icons/hicolor/256x256/apps/jelava.png)
  if(NOT EXISTS ${prefix}/${expected})
    message(FATAL_ERROR "missing in the installed tree: ${expected}")
  endif()
endforeach()
file(GLOB_RECURSE libraries ${prefix}/lib*/libjelava_*.so)
list(LENGTH libraries count)
if(count LESS 10)
  message(FATAL_ERROR "the project's libraries are not installed: ${libraries}")
endif()
# The build tree moved away: the installed programs must not need it.
file(RENAME ${BUILD_DIR}/lib ${BUILD_DIR}/lib.away)
set(ENV{LD_LIBRARY_PATH} "")
set(ENV{XDG_DATA_HOME} ${WORK_DIR}/data)
set(ENV{JELAVA_DB_PASSWORD} "rahasia")
# Every installed program and library finds every library it needs (a
# library's own search path serves its dependencies: the window program
# loads the import screens through the main window's library).
file(GLOB installed_programs ${prefix}/bin/*)
set(unresolved "")
foreach(binary IN LISTS installed_programs libraries)
  execute_process(COMMAND ldd ${binary} OUTPUT_VARIABLE ldd_out ERROR_QUIET)
  if(ldd_out MATCHES "not found")
    string(REGEX MATCHALL "[^\n]*not found" missing "${ldd_out}")
    string(APPEND unresolved "${binary}: ${missing}\n")
  endif()
endforeach()
if(unresolved)
  file(RENAME ${BUILD_DIR}/lib.away ${BUILD_DIR}/lib)
  message(FATAL_ERROR "installed files that cannot load:\n${unresolved}")
endif()
execute_process(COMMAND ${prefix}/bin/jelavactl --help RESULT_VARIABLE help_rc
                OUTPUT_VARIABLE help_out ERROR_VARIABLE help_err)
execute_process(COMMAND ${prefix}/bin/jelavactl settings write --host 10.0.0.5 --port 3306 --user kasir
                        --database vq_travel RESULT_VARIABLE write_rc ERROR_VARIABLE write_err)
file(RENAME ${BUILD_DIR}/lib.away ${BUILD_DIR}/lib)
if(NOT help_rc EQUAL 0)
  message(FATAL_ERROR "installed jelavactl --help failed (${help_rc}): ${help_err}")
endif()
if(NOT help_out MATCHES "jelavactl" AND NOT help_err MATCHES "jelavactl")
  message(FATAL_ERROR "installed jelavactl --help printed no usage")
endif()
if(NOT write_rc EQUAL 0 OR NOT EXISTS ${WORK_DIR}/data/jelava/setting.ini)
  message(FATAL_ERROR "the installed program did not keep its settings in the user's folder: ${write_err}")
endif()
file(READ ${WORK_DIR}/data/jelava/setting.ini settings)
if(NOT settings MATCHES "server=10.0.0.5")
  message(FATAL_ERROR "unexpected settings: ${settings}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
message(STATUS "installed tree works")
