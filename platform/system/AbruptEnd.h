#pragma once
// The process ending without returning from main because the display's connection broke:
// the toolkit's warning of it, just before it ends the process, or Xlib's I/O error handler. The
// work set here runs once, first, so that what must outlive the process is written before it goes.
#include <functional>

void onAbruptEnd(std::function<void()> work);
// The program returns normally from here on: the work is not run.
void cancelAbruptEnd();
