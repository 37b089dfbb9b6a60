# The scripting modules: SWIG wrappers compiled into static libraries that
# the plug-in (and the tests) link, since the interpreter is embedded.
#
# qorv_script_module(NAME name LIBRARY target INTERFACE file.i
#                    [SOURCES hand-written.cpp...] [DEPENDS libraries...])
#
# Generates the wrapper of module _<name> and its proxy module qorv/<name>.py
# from the interface, rewrites the overload-failure error of every
# overloaded row, and builds the static library <target> from the wrapper and
# the hand-written sources. The proxy is recorded for the script archive
# (cmake/ScriptArchive.cmake).

# Debian's interpreter only: FindPython3 would take whichever 3.11 comes
# first on PATH, which need not be the one whose library we embed.
pkg_check_modules(PYTHON_EMBED REQUIRED IMPORTED_TARGET python3-embed=3.11)
set(QORV_PYTHON /usr/bin/python3.11 CACHE INTERNAL "")
set(QORV_PYTHON_LIBRARY_DIR /usr/lib/python3.11 CACHE INTERNAL "")
foreach(path ${QORV_PYTHON} ${QORV_PYTHON_LIBRARY_DIR}/encodings/__init__.py)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "${path} is missing (package python3.11).")
  endif()
endforeach()
find_program(QORV_SWIG NAMES swig4.0 swig REQUIRED)
execute_process(COMMAND ${QORV_SWIG} -version OUTPUT_VARIABLE swig_version)
if(NOT swig_version MATCHES "SWIG Version 4\\.")
  message(FATAL_ERROR "${QORV_SWIG} is not SWIG 4 (package swig).")
endif()

set(QORV_SCRIPT_DIR ${PROJECT_BINARY_DIR}/generated/python CACHE INTERNAL "")
set_property(GLOBAL PROPERTY QORV_SCRIPT_PROXIES "")

# The generated wrappers are large and their code is all argument passing:
# optimised builds compile them at -O1, which takes a third less time than
# -O2; debug builds (the sanitizer builds) keep -O0, which takes half the
# time of -O1 there. Their warnings are SWIG's, not ours.
set(QORV_SCRIPT_WRAPPER_OPTIONS "$<$<NOT:$<CONFIG:Debug>>:-O1>;-w")

function(qorv_script_module)
  cmake_parse_arguments(ARG "" "NAME;LIBRARY;INTERFACE" "SOURCES;DEPENDS" ${ARGN})
  get_filename_component(interface ${ARG_INTERFACE} ABSOLUTE)
  set(raw ${QORV_SCRIPT_DIR}/_${ARG_NAME}_wrap.raw.cxx)
  set(wrapper ${QORV_SCRIPT_DIR}/_${ARG_NAME}_wrap.cxx)
  set(proxy ${QORV_SCRIPT_DIR}/qorv/${ARG_NAME}.py)
  add_custom_command(
    OUTPUT ${raw} ${QORV_SCRIPT_DIR}/_${ARG_NAME}_wrap.raw.h ${proxy}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QORV_SCRIPT_DIR}/qorv
    COMMAND ${QORV_SWIG} -c++ -python -nofastunpack
            -I${PROJECT_SOURCE_DIR}/src -I${PROJECT_SOURCE_DIR}/src/util/python
            -MD -MF ${raw}.d
            -outdir ${QORV_SCRIPT_DIR}/qorv -o ${raw} ${interface}
    DEPFILE ${raw}.d
    MAIN_DEPENDENCY ${interface}
    COMMENT "Generating the scripting module _${ARG_NAME}"
    VERBATIM)
  add_custom_command(
    OUTPUT ${wrapper}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${raw} -DOUTPUT=${wrapper}
            -P ${PROJECT_SOURCE_DIR}/cmake/ScriptOverloadError.cmake
    DEPENDS ${raw} ${PROJECT_SOURCE_DIR}/cmake/ScriptOverloadError.cmake
    COMMENT "Rewriting the overload errors of _${ARG_NAME}"
    VERBATIM)
  set_source_files_properties(${wrapper} PROPERTIES COMPILE_OPTIONS "${QORV_SCRIPT_WRAPPER_OPTIONS}")
  add_library(${ARG_LIBRARY} STATIC ${wrapper} ${ARG_SOURCES})
  target_include_directories(${ARG_LIBRARY} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${ARG_LIBRARY} PUBLIC ${ARG_DEPENDS} PkgConfig::PYTHON_EMBED)
  # The wrapper's own -w, which comes after these, silences them for it.
  qorv_warnings(${ARG_LIBRARY})
  set_property(GLOBAL APPEND PROPERTY QORV_SCRIPT_PROXIES ${proxy})
endfunction()
