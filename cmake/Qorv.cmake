# Warnings on our own code only; generated and third-party sources are
# compiled without these. They are errors with QORV_WARNINGS_AS_ERRORS, which
# scripts/test and CI turn on: by default a newer compiler's new warning must
# not stop a user's or a packager's build. Range contracts are written
# "0 <= index && index < m_size" whatever the index type, so an always-true
# half is expected there.
#
# The option reaches the compiler through a response file that the commands
# name and the build does not track: it changes no object, only whether a
# warning stops the build, so turning it on or off compiles nothing again
# and it holds for what is compiled from then on. scripts/main and
# scripts/test share one build folder; neither compiles again what the other
# compiled.
set(QORV_WARNINGS_FILE ${PROJECT_BINARY_DIR}/warnings.rsp)
if(QORV_WARNINGS_AS_ERRORS)
  file(CONFIGURE OUTPUT ${QORV_WARNINGS_FILE} CONTENT "-Werror\n")
else()
  file(CONFIGURE OUTPUT ${QORV_WARNINGS_FILE} CONTENT "\n")
endif()
function(qorv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-type-limits @${QORV_WARNINGS_FILE})
endfunction()

# A subsystem library made of every .cpp in the calling folder (and any extra
# folders given with SOURCE_DIRS) but those named in EXCLUDE. A folder that
# holds only headers gives an INTERFACE library, so callers link it the same
# way in both cases.
function(qorv_library name)
  cmake_parse_arguments(ARG "" "" "SOURCE_DIRS;DEPENDS;PRIVATE_DEPENDS;EXCLUDE" ${ARGN})
  set(sources)
  foreach(dir ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_SOURCE_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND sources ${found})
  endforeach()
  foreach(excluded ${ARG_EXCLUDE})
    get_filename_component(excluded ${excluded} ABSOLUTE)
    if(NOT excluded IN_LIST sources)
      message(FATAL_ERROR "qorv_library(${name}): excluded source ${excluded} does not exist.")
    endif()
    list(REMOVE_ITEM sources ${excluded})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
    qorv_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS} ${ARG_PRIVATE_DEPENDS})
  endif()
endfunction()

# One GoogleTest executable per folder of tests/, every .cpp in it.
function(qorv_test_executable name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR} holds no tests for ${name}")
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} qorv_test_support GTest::gtest GTest::gmock GTest::gtest_main
                                        Threads::Threads)
  target_compile_definitions(${name} PRIVATE QORV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             QORV_BINARY_DIR="${PROJECT_BINARY_DIR}")
  qorv_warnings(${name})
  # A hang fails at once with the test's name instead of running into CI's
  # own limit. The slowest test takes about 5 s on 8 cores; the limit leaves
  # room for the sanitizers on a loaded 2-core machine.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name} TIMEOUT ${QORV_TEST_TIMEOUT})
endfunction()

# A module a host loads, as the plug-in is: the system's static libraries
# linked into it are hidden, so that it exports only what its code marks for
# export and shares the platform layer with the program that loads it.
function(qorv_loadable_module target)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL
                     -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/LoadableModule.map)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/LoadableModule.map)
  # Every symbol must resolve at link time, not when a host loads the module.
  # clang leaves a library's sanitizer runtime to the program that loads it,
  # so the check is made in plain builds only.
  if(NOT QORV_SANITIZE)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()
