#include "note/Globals.h"

void LaunchAnother() {}
