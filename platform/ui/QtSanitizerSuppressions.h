#pragma once

// Include once in the file with main() of a program that runs Qt. The
// sanitizers ask for these at start-up; in a build without them they are
// never called.
extern "C" {
// fontconfig keeps caches that Qt does not free before exit.
const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
// The program's standard error stays its own: no summary of the above.
const char *__lsan_default_options() { return "print_suppressions=0"; }
}
