# qorv_script_archive(TARGET target OUTPUT path)
#
# Makes the interpreter's library archive: the few standard modules that
# starting the interpreter and importing the proxy modules need, taken from
# Debian's Python 3.11, and the package qorv with every proxy module
# recorded by qorv_script_module. Each module comes with a compiled copy
# beside it that is never checked against its source, so importing a large
# proxy does not compile it again. Members are stored uncompressed with fixed
# dates, so the same sources give the same archive.
set(QORV_ARCHIVE_STANDARD_MODULES
  encodings/__init__.py encodings/aliases.py encodings/utf_8.py encodings/ascii.py
  encodings/latin_1.py weakref.py _weakrefset.py types.py)

function(qorv_script_archive)
  cmake_parse_arguments(ARG "" "TARGET;OUTPUT" "" ${ARGN})
  get_property(proxies GLOBAL PROPERTY QORV_SCRIPT_PROXIES)
  if(NOT proxies)
    message(FATAL_ERROR "qorv_script_archive: no scripting module has been declared yet.")
  endif()
  set(members)
  set(inputs)
  foreach(module ${QORV_ARCHIVE_STANDARD_MODULES})
    list(APPEND members ${module}=${QORV_PYTHON_LIBRARY_DIR}/${module})
    list(APPEND inputs ${QORV_PYTHON_LIBRARY_DIR}/${module})
  endforeach()
  set(package_init ${PROJECT_SOURCE_DIR}/src/util/python/qorv/__init__.py)
  list(APPEND members qorv/__init__.py=${package_init})
  list(APPEND inputs ${package_init})
  foreach(proxy ${proxies})
    get_filename_component(name ${proxy} NAME)
    list(APPEND members qorv/${name}=${proxy})
    list(APPEND inputs ${proxy})
  endforeach()
  set(script ${PROJECT_SOURCE_DIR}/cmake/makescriptarchive.py)
  add_custom_command(
    OUTPUT ${ARG_OUTPUT}
    COMMAND ${QORV_PYTHON} -I ${script} ${ARG_OUTPUT} ${members}
    DEPENDS ${inputs} ${script}
    COMMENT "Making the script archive ${ARG_OUTPUT}"
    VERBATIM)
  add_custom_target(${ARG_TARGET} ALL DEPENDS ${ARG_OUTPUT})
endfunction()
