#pragma once
// Plays a wave file in the background, the way the alarm needs it: the call returns at once
// and never blocks the UI thread; an empty or missing path, an unreadable file or a machine
// without an audio device plays nothing and reports nothing.
#include <QString>
#include <functional>

//
// The player holds a whole sound in memory, so a file larger than kMaxSoundFileBytes is not
// played (a message on standard error says why); the Properties dialog refuses one at once.
void playSoundAsync(const QString &path);

// About a minute and a half of CD-quality stereo: any alarm sound.
inline constexpr qint64 kMaxSoundFileBytes = 16 * 1024 * 1024;
bool soundFileTooLarge(const QString &path);

// Tests watch the calls instead of playing; an empty function restores real playback.
void setSoundHook(std::function<void(const QString &path)> hook);
