#pragma once
// The user's own folder for state the program keeps between runs (not settings, not
// documents): $XDG_STATE_HOME/Stikora, or ~/.local/state/Stikora without it; the local
// application data folder on Windows.
#include <QString>

QString userStateFolder();

// Makes `path` (and its parents) a folder only its owner can enter, read or write.
bool makePrivateFolder(const QString &path);
