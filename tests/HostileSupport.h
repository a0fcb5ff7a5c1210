#pragma once
// Helpers of the tests of hostile environments.
//
// endsWithin(ms, f) runs a call that might hang on a thread of its own and tells whether it
// ended in time: a call that hangs fails its test instead of stalling the run.
//
// inPrivateMounts(setup) runs a test again in a child process with a mount namespace of its
// own, where it can mount a small tmpfs or make a folder read-only without touching the
// machine (the mounts die with the child). Where the system allows no such namespace, the
// test is skipped.
//
//   const std::optional<QString> dir = inPrivateMounts("mount -t tmpfs -o size=64k x \"$1\"");
//   if (!dir) return; // the parent: the child ran the test
//   ... the test proper, in the child, on *dir ...
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <thread>

// The stuck thread of a call that did not end is left behind.
template <typename F> bool endsWithin(int ms, F f) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ended = done->get_future();
    std::thread([done, f]() mutable {
        f();
        done->set_value();
    }).detach();
    return ended.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready;
}

// `setup` is a shell script run as root in the namespace with the folder as $1; exit 77
// from it skips the test.
inline std::optional<QString> inPrivateMounts(const QString &setup, int timeoutMs = 60000) {
    const QByteArray inside = qgetenv("STIKORA_PRIVATE_MOUNTS");
    if (!inside.isEmpty()) return QString::fromLocal8Bit(inside);
    const QString unshare = QStandardPaths::findExecutable("unshare");
    if (unshare.isEmpty()) {
        ADD_FAILURE() << "no unshare"; // util-linux is part of every system the tests run on
        return std::nullopt;
    }
    static QTemporaryDir parent;
    static int made = 0;
    const QString dir = QDir(parent.path()).filePath(QString::number(++made));
    QDir().mkpath(dir);
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter =
        QString::fromUtf8(test->test_suite_name()) + u'.' + QString::fromUtf8(test->name());
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(
        unshare,
        {"--mount", "--propagation", "private", "sh", "-c",
         "{ " + setup +
             "\n} || exit 77; STIKORA_PRIVATE_MOUNTS=\"$1\" exec \"$2\" --gtest_filter=\"$3\"",
         "sh", dir, QCoreApplication::applicationFilePath(), filter});
    if (!child.waitForFinished(timeoutMs)) {
        child.kill();
        child.waitForFinished(5000);
        ADD_FAILURE() << "the test in its own mount namespace did not end in " << timeoutMs
                      << " ms:\n"
                      << child.readAll().toStdString();
        return std::nullopt;
    }
    const QString out = QString::fromLocal8Bit(child.readAll());
    if (child.exitCode() == 77 || out.contains("unshare: ")) {
        GTEST_MESSAGE_AT_(__FILE__, __LINE__,
                          ("no private mounts here: " + out).toStdString().c_str(),
                          ::testing::TestPartResult::kSkip);
        return std::nullopt;
    }
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    return std::nullopt;
}
