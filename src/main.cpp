// The client's entry point: hands the command line to the process start-up.
#include <string>

int ZeravMain(int argc, char** argv);

int main(int argc, char** argv) { return ZeravMain(argc, argv); }
