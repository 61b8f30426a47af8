// fontconfig keeps what it parsed from its configuration until FcFini, which a process that may
// still draw text never calls; that memory is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
