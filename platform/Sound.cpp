#include "platform/Sound.h"

#include "platform/TextFiles.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace {
std::function<void(const QString &)> &hook() {
    static std::function<void(const QString &)> h;
    return h;
}

// The player is made on the first sound, so a note that never rings never loads the audio
// stack. It lives until the application object goes.
QSoundEffect *player() {
    static QSoundEffect *effect = nullptr;
    if (!effect) effect = new QSoundEffect(QCoreApplication::instance());
    return effect;
}

QMetaObject::Connection &pendingPlay() {
    static QMetaObject::Connection c;
    return c;
}
} // namespace

void playSoundAsync(const QString &path) {
    if (hook()) {
        hook()(path);
        return;
    }
    if (path.isEmpty() || !fileExists(path) || !QCoreApplication::instance()) return;
    if (QMediaDevices::audioOutputs().isEmpty()) return;

    QSoundEffect *effect = player();
    QObject::disconnect(pendingPlay());
    effect->stop();
    const QUrl url = QUrl::fromLocalFile(path);
    if (effect->source() == url && effect->status() == QSoundEffect::Ready) {
        effect->play();
        return;
    }
    // Loading is asynchronous: play once the file is decoded; a file that fails to load
    // (status Error) stays silent.
    effect->setSource(url);
    if (effect->status() == QSoundEffect::Ready) {
        effect->play();
        return;
    }
    pendingPlay() = QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        const QSoundEffect::Status s = effect->status();
        if (s == QSoundEffect::Loading) return;
        QObject::disconnect(pendingPlay());
        if (s == QSoundEffect::Ready) effect->play();
    });
}

void setSoundHook(std::function<void(const QString &)> h) {
    hook() = std::move(h);
}
