// The alarm timer's tick.
#include "note/frmMain.h"

void frmMain::tmrAlarm_Timer() {}
