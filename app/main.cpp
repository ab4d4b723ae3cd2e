/*
 * Program entry: passes the arguments to RunApplication and returns its code.
 */
#include "app/application.h"

int main(int argc, char** argv) { return zel::RunApplication(argc, argv); }
