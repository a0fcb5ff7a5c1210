// What the alarm's sound costs the UI thread: the first call (which makes the player and asks
// for the audio devices) and every later one, and the memory the first call adds.
#include "platform/sound/Sound.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {
QString wavePath() {
    return QStringLiteral(STIKORA_BENCH_DATA "/props/beep.wav");
}

long residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

void BM_PlaySoundAsync(benchmark::State &state) {
    const QString path = wavePath();
    for (auto _ : state) {
        playSoundAsync(path);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PlaySoundAsync);

void BM_PlaySoundAsyncMissingFile(benchmark::State &state) {
    const QString path = wavePath() + QStringLiteral(".missing");
    for (auto _ : state)
        playSoundAsync(path);
}
BENCHMARK(BM_PlaySoundAsyncMissingFile);
} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    QCoreApplication app(argc, argv);
    const long before = residentKiB();
    QElapsedTimer t;
    t.start();
    playSoundAsync(wavePath());
    const qint64 firstNs = t.nsecsElapsed();
    const long afterCall = residentKiB();
    // Let the file load and the sound play (0.1 s) in the background.
    QElapsedTimer playing;
    playing.start();
    while (playing.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::printf("first call: %.3f ms on the calling thread; resident memory %ld KiB before, "
                "%ld KiB after the call, %ld KiB once played\n",
                double(firstNs) / 1e6, before, afterCall, residentKiB());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
