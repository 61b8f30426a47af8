// The client's entry point: hands the command line to the process start-up.
#include "shell/ZeravMain.h"

int main(int argc, char** argv) {
    return ZeravMain(argc, argv);
}
