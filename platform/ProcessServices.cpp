/*
 * Gathers the process's dealings with its surroundings: its own path and command line, the check
 * for other running notes, and the starting or activating of programs and windows. State lives in
 * function-local statics: the path override, the two hooks and the instance locks. The setters
 * replace that state, and the matching calls consult it before they do the real work. The instance
 * check runs once and remembers its answer until the lock folder is set again.
 */
#include "platform/ProcessServices.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>
#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <unistd.h>
#endif

QString programDirectory() {
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

QString programName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

namespace {
// Built on first use, so it is ready even for a caller that runs during static initialisation.
QString &executableOverride() {
    static QString path;
    return path;
}
} // namespace

void setProgramExecutablePath(const QString &path) {
    executableOverride() = path;
}

QString programExecutablePath() {
    if (!executableOverride().isEmpty()) return executableOverride();
    // A drive's or the file system's root folder already ends in its separator.
    QString path = programDirectory();
    if (!path.endsWith(QDir::separator())) path += QDir::separator();
#ifdef Q_OS_WIN
    return path + programName() + QStringLiteral(".exe");
#else
    return path + programName();
#endif
}

QString trimSpaces(const QString &text) {
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.mid(b, e - b);
}

// On Windows the program's name is skipped by hand: a quoted name ends at its closing quote, a
// bare one at the first space or tab. From "C:\my apps\s.exe" /p "a b", with its quotes, this
// leaves /p "a b".
QString commandLineRest(const QStringList &arguments) {
#ifdef Q_OS_WIN
    // The raw command line, so that quotes stay as the user typed them.
    Q_UNUSED(arguments);
    const QString line = QString::fromWCharArray(GetCommandLineW());
    qsizetype i = 0;
    if (line.startsWith(u'"')) {
        i = line.indexOf(u'"', 1);
        // Without a closing quote the whole line counts as the name, and the rest is empty.
        i = i < 0 ? line.size() : i + 1;
    } else {
        while (i < line.size() && line[i] != u' ' && line[i] != u'\t')
            ++i;
    }
    return trimSpaces(line.mid(i));
#else
    return trimSpaces(arguments.mid(1).join(u' '));
#endif
}

bool commandLineIsText(int argc, char **argv) {
#ifdef Q_OS_WIN
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return true; // the command line is UTF-16 text already
#else
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        // Bytes that are not valid in the file name encoding decode to a replacement character,
        // which encodes to different bytes, so the round trip exposes them.
        if (QFile::encodeName(QFile::decodeName(bytes)) != bytes) return false;
    }
    return true;
#endif
}

namespace {
// `own` stays locked for as long as this object lives, which is what other notes detect; `others`
// means something only once `checked` is set.
struct InstanceLocks {
    QString dir;
    std::unique_ptr<QLockFile> own;
    bool checked = false;
    bool others = false;
};

InstanceLocks &locks() {
    static InstanceLocks l;
    return l;
}

QString defaultLockDirectory() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty()) base = QDir::tempPath();
#ifdef Q_OS_WIN
    return base + QStringLiteral("/stikora-notes");
#else
    // The user id keeps users apart when the base is the shared temporary folder.
    return base + QStringLiteral("/stikora-notes-%1").arg(getuid());
#endif
}
} // namespace

// Drops the held lock before the folder changes and clears `checked`, so the next query scans the
// new folder and takes a lock there.
void setInstanceLockDirectory(const QString &dir) {
    InstanceLocks &l = locks();
    l.own.reset();
    l.dir = dir;
    l.checked = false;
}

// The scan comes before this process takes its own lock; the other way round it would find its own
// file held and report itself as another note.
bool previousInstanceRunning() {
    InstanceLocks &l = locks();
    if (l.checked) return l.others;
    l.checked = true;
    if (l.dir.isEmpty()) l.dir = defaultLockDirectory();
    QDir().mkpath(l.dir);

    // Each running note holds one lock file; one that can be taken belongs to a note that
    // ended (or crashed) and is cleared away.
    l.others = false;
    const QStringList names = QDir(l.dir).entryList({QStringLiteral("note-*.lock")}, QDir::Files);
    for (const QString &name : names) {
        QLockFile other(l.dir + u'/' + name);
        // With 0 a lock never goes stale by age, so a note that has run for hours still counts.
        // QLockFile still recognises a lock whose process is gone.
        other.setStaleLockTime(0);
        if (other.tryLock(0)) {
            // Unlocking also deletes the file, which is how leftovers are cleared.
            other.unlock();
        } else if (other.error() == QLockFile::LockFailedError) {
            // Only a lock held by someone else counts; a file that fails for another reason, such
            // as missing permission, does not.
            l.others = true;
        }
    }
    l.own = std::make_unique<QLockFile>(
        l.dir + QStringLiteral("/note-%1.lock").arg(QCoreApplication::applicationPid()));
    l.own->setStaleLockTime(0);
    l.own->tryLock(0);
    return l.others;
}

namespace {
StartProgramHook &startProgramHook() {
    static StartProgramHook h;
    return h;
}
OpenDocumentHook &openDocumentHook() {
    static OpenDocumentHook h;
    return h;
}
} // namespace

void setStartProgramHook(StartProgramHook hook) {
    startProgramHook() = std::move(hook);
}
void setOpenDocumentHook(OpenDocumentHook hook) {
    openDocumentHook() = std::move(hook);
}

// `error` may be null and is written here only when the start fails. A detached program keeps
// running after this process ends.
bool startProgram(const QString &program, const QStringList &arguments, QString *error) {
    if (startProgramHook()) return startProgramHook()(program, arguments, error);
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    qint64 pid = 0;
    if (p.startDetached(&pid)) return true;
    if (error) *error = p.errorString();
    return false;
}

void runPendingEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Exact titles are searched through all windows before prefixes are, so a search for "Note 1" is
// not caught by a "Note 10" that comes earlier in the list. Hidden windows are passed over in both
// rounds.
bool activateWindowByTitle(const QString &title) {
    QWidget *found = nullptr;
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops)
        if (w->isVisible() && w->windowTitle() == title) {
            found = w;
            break;
        }
    if (!found)
        for (QWidget *w : tops)
            if (w->isVisible() && w->windowTitle().startsWith(title)) {
                found = w;
                break;
            }
    if (!found) return false;
    found->raise();
    found->activateWindow();
    return true;
}

QString helpViewerProgram() {
#ifdef Q_OS_WIN
    return QStringLiteral("winhelp");
#else
    // No help viewer of its own here: the desktop's handler for the file's type.
    return QStringLiteral("xdg-open");
#endif
}

bool openDocument(const QString &target) {
    if (openDocumentHook()) return openDocumentHook()(target);
    return QDesktopServices::openUrl(QUrl(target));
}

quint64 totalPhysicalMemory() {
#ifdef Q_OS_WIN
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    GlobalMemoryStatusEx(&status);
    return status.ullTotalPhys;
#else
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && pageSize > 0 ? quint64(pages) * quint64(pageSize) : 0;
#endif
}
