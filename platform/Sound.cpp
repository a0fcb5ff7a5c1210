#include "platform/Sound.h"

#include "platform/TextFiles.h"

#include <QCoreApplication>
#include <QLibrary>

namespace {
std::function<void(const QString &)> &hook() {
    static std::function<void(const QString &)> h;
    return h;
}

using PlayFunction = void (*)(const QString &);

// The audio module (SoundPlayer.cpp) beside the program, or where the build made it; loaded
// on the first sound, so a note that never rings never loads the audio stack. Without it
// every sound stays silent.
PlayFunction player() {
    // The search runs once and a failure is kept as nullptr too, so a module that appears later is
    // not picked up.
    static const PlayFunction play = []() -> PlayFunction {
        const QString names[] = {
            QCoreApplication::applicationDirPath() + QStringLiteral("/stikora_sound"),
            QStringLiteral(STIKORA_SOUND_MODULE),
        };
        for (const QString &name : names) {
            // QLibrary's destructor does not unload the module, so the pointer stays valid after
            // this local goes.
            QLibrary module(name);
            if (QFunctionPointer f = module.resolve("stikoraPlaySoundAsync"))
                return reinterpret_cast<PlayFunction>(f);
        }
        return nullptr;
    }();
    return play;
}
} // namespace

void playSoundAsync(const QString &path) {
    if (hook()) {
        hook()(path);
        return;
    }
    if (path.isEmpty() || !fileExists(path) || !QCoreApplication::instance()) return;
    if (PlayFunction play = player()) play(path);
}

void setSoundHook(std::function<void(const QString &)> h) {
    hook() = std::move(h);
}
