#pragma once
// The program's own windows and events: bringing a window to the front, letting events run.
#include <QString>

// Lets all pending window events run.
void runPendingEvents();
// Activates a top-level window of this process whose title equals `title`, else one whose
// title starts with it. False when none qualifies.
bool activateWindowByTitle(const QString &title);
