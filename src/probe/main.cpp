// card-setup-reader-probe NAME: run by the reader's udev rule for each of its hidraw nodes, NAME
// being the node's kernel name as udev's %k gives it (e.g. hidraw3). Exits 0 when the user at the
// seat is to be given the node, which is only for the reader's configuration interface; 1 for
// anything else, the keyboard interface included. It reads that node's attributes in /sys and
// nothing more, writes nothing and prints nothing.
#include "link/seat_access.h"

int main(int argc, char** argv) { return argc == 2 && cardsetup::GrantsSeatAccess(argv[1]) ? 0 : 1; }
