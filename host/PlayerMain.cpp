// flipfield-player: the process a computer player's library runs in.

#include "host/PlayerServer.h"

int main(int argc, char** argv) { return ServePlayer(argc, argv); }
