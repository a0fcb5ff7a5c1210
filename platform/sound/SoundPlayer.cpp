// The audio stack behind playSoundAsync, in a module of its own (stikora_sound): Qt
// Multimedia brings PulseAudio, the codecs and Qt Network with it, whose loading cost every
// note start about 7 ms and 3 MB although most notes never ring. Sound.cpp loads this
// module on the first sound.
#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace {
// The player is made on the first sound and lives until the application object goes.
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

// `path` names an existing file; without an audio device the call does nothing.
extern "C" Q_DECL_EXPORT void stikoraPlaySoundAsync(const QString &path) {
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
