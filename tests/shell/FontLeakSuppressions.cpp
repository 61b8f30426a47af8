// The client manager makes the interface fonts, which start fontconfig; fontconfig keeps what it
// parsed from its configuration until FcFini, which a process that may still draw text never calls.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
