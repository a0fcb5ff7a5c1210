#pragma once
// Plays a wave file in the background, the way the alarm needs it: the call returns at once
// and never blocks the UI thread; an empty or missing path, an unreadable file or a machine
// without an audio device plays nothing and reports nothing.
#include <QString>
#include <functional>

void playSoundAsync(const QString &path);

// Tests watch the calls instead of playing; an empty function restores real playback.
void setSoundHook(std::function<void(const QString &path)> hook);
