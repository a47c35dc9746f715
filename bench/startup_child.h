#pragma once
// A run of the bench program as a measured child process (`--child=<mode>`).

namespace bench {

// Runs the child mode given on the command line and returns its exit code; -1 when the
// command line names none.
int startup_child(int argc, char** argv);

}  // namespace bench
