# The meter benchmark loads the built plug-in as a host does and compares it
# with libebur128.
pkg_check_modules(EBUR128 REQUIRED IMPORTED_TARGET libebur128)
target_link_libraries(bench_meter PRIVATE PkgConfig::EBUR128 qorv_test_auhost qorv_zntl_constants)
target_compile_definitions(bench_meter PRIVATE QORV_PLUGIN_PATH="$<TARGET_FILE:ZintelDemo>")
add_dependencies(bench_meter ZintelDemo)
