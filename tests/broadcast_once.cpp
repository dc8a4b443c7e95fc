// Sends the hand-off's signal once, as the extended dialog does, in a process of its own whose
// first use of the session bus it is. Exit status 0 when the bus took the signal, 1 when it
// was not sent.

#include <QCoreApplication>

#include "dialogs/location_broadcast.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  return vermatik::BroadcastOrtChanged() ? 0 : 1;
}
