// host/cli/wexpanel.cpp — the command's entry point; the work is in cli.cpp.
#include <iostream>

#include "host/cli/cli.h"

int main(int argc, char** argv) { return wex::wexpanel_main(argc, argv, std::cout, std::cerr); }
