# The panel benchmark paints a native panel of the toolkit's widgets and the
# meter's level meters.
target_link_libraries(bench_nativepanel PRIVATE qorv_zntl_ui qorv_ui qorv_platform)
