/*
 * Hands the process arguments to RunProgram and returns its exit status.
 */
#include "app/startup.h"

int main(int argc, char** argv) { return vermatik::RunProgram(argc, argv); }
