# The filter benchmark runs the filter core and convolvers directly.
target_link_libraries(bench_dsp PRIVATE qorv_dsp qorv_util)
