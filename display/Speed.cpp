// The orbit clock's speed: the services keep it, a front's clock reads it (Front.h).
// On its own, so that a front's clock can be built and tested without the rest.
#include "Display.h"
#include "Front.h"

namespace {
double Factor = 1;
}

// No operation, so it may come before the first.
void SetSpeed(double NewFactor) {
  if (NewFactor >= MinSpeed && NewFactor <= MaxSpeed) Factor = NewFactor;
}

double Speed() { return Factor; }
