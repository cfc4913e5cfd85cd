// wendix/model/main.cpp: the program's entry point.
#include "shell/shell.h"
#include "wendix/model/startup.h"

int main(int argc, char** argv) { return quillane::WdProgramMain(argc, argv, &quillane::PCREGI); }
