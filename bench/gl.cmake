# The GL benchmark draws through the toolkit and, as its peer, straight
# through GL.
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
target_link_libraries(bench_gl PRIVATE qorv_ui qorv_platform qorv_test_headers OpenGL::OpenGL)
