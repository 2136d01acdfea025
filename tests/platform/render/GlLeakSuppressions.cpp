// Mesa's drivers, and under an X server the window system's libraries (SDL's X11 back-end asks
// D-Bus about the desktop), keep some allocations until the process ends; the leak check of
// sanitizer builds is told to leave that memory alone (ours is still checked).
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libglapi.so\n"
           "leak:libdrm.so\n"
           "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libxcb.so\n";
}
#endif
