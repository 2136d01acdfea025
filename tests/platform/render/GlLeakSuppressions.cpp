// Mesa's drivers keep some allocations until the process ends; the leak check of sanitizer
// builds is told to leave the GL driver's own memory alone (ours is still checked).
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libglapi.so\n"
           "leak:libdrm.so\n";
}
#endif
