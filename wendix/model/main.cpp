// wendix/model/main.cpp: the program's entry point.
#include "platform/win/x11/x11.h"
#include "shell/shell.h"
#include "wendix/model/startup.h"

int main(int argc, char** argv) {
    quillane::win::x11::Install();   // the window front end's display, when there is one
    return quillane::WdProgramMain(argc, argv, &quillane::PCREGI);
}
