// catalog's whole command, callable in process: the arguments as main gets
// them, the exit status as the result. It leaves the process as it found it
// (no exit, no global state kept between calls).
#pragma once

int catalog_main(int argc, char** argv);

// Removes the temporaries of an extraction under way. Only calls unlink, so
// a signal handler may call it.
void catalog_remove_temporaries();
