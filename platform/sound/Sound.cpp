#include "platform/sound/Sound.h"

#include "platform/io/ExistingFile.h"
#include "platform/system/InstalledFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <cstdio>
#include <new>

namespace {
std::function<void(const QString &)> &hook() {
    static std::function<void(const QString &)> h;
    return h;
}

using PlayFunction = void (*)(const QString &);

// The audio module (SoundPlayer.cpp) among the program's modules (beside the program, or in
// the installed module folder), or, for the tests and benchmarks of a build tree, where the
// build made it; loaded on the first sound, so a note that never rings never loads the audio
// stack. Without it every sound stays silent.
PlayFunction player() {
    static const PlayFunction play = []() -> PlayFunction {
        const QString names[] = {
            programFolders().modules + QStringLiteral("/stikora_sound"),
#ifdef STIKORA_SOUND_MODULE
            QStringLiteral(STIKORA_SOUND_MODULE),
#endif
        };
        for (const QString &name : names) {
            QLibrary module(name);
            if (QFunctionPointer f = module.resolve("stikoraPlaySoundAsync"))
                return reinterpret_cast<PlayFunction>(f);
        }
        return nullptr;
    }();
    return play;
}
} // namespace

bool soundFileTooLarge(const QString &path) {
    return QFileInfo(path).size() > kMaxSoundFileBytes;
}

void playSoundAsync(const QString &path) {
    if (hook()) {
        hook()(path);
        return;
    }
    if (path.isEmpty() || !fileExists(path) || !QCoreApplication::instance()) return;
    if (soundFileTooLarge(path)) {
        std::fprintf(
            stderr,
            "Stikora: the alarm sound \"%s\" is larger than %lld bytes and is not played.\n",
            qPrintable(QDir::toNativeSeparators(path)), static_cast<long long>(kMaxSoundFileBytes));
        return;
    }
    try {
        if (PlayFunction play = player()) play(path);
    } catch (const std::bad_alloc &) {
        std::fprintf(stderr, "Stikora: not enough memory to play the alarm sound \"%s\".\n",
                     qPrintable(QDir::toNativeSeparators(path)));
    }
}

void setSoundHook(std::function<void(const QString &)> h) {
    hook() = std::move(h);
}
