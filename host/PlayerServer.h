#pragma once
// The flipfield-player process: one computer player's library, loaded and
// called there on the host's behalf, so that whatever the library does
// - a crash, an exit, a stray write - stays in this process.

// The process's whole work, from its command line to its exit code.
int ServePlayer(int argc, char** argv);
