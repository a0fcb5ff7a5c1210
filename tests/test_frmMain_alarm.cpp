// The alarm tick, driven by a scripted clock: a whole day of ticks runs in milliseconds.
#include "TestSupport.h"

#include "note/NoteState.h"
#include "note/frmMain.h"
#include "platform/sound/Sound.h"
#include "platform/system/Clock.h"

#include <QAccessible>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Replaces the clock and the sound output with test doubles and calls the timer handler by hand,
// so hours of alarm time pass without waiting. arm() sets the note's alarm state, then runUntil()
// moves `now` on by the timer's current interval and calls the handler until it stops the timer.
// The clock source reads `now` afresh at every call, so a test sets the time by assigning it.
// NoteState is shared between the form and the tests, which read it back together with caption,
// interval and played sounds.
class AlarmTest : public ::testing::Test {
  protected:
    AlarmTest() {
        Clock::setSource([this] { return now; });
        setSoundHook([this](const QString &path) { played.push_back(path); });
    }

    // Arms the alarm the way the Properties dialog does.
    void arm(const QString &time, const QString &title = QStringLiteral("Note")) {
        NoteState.AlarmOn = true;
        NoteState.AlarmTime = time;
        form.setCaption(title + QStringLiteral(" (") + time + u')');
        form.tmrAlarm->start();
    }
    // Lets the timer tick as the platform would: one interval later, until it rings or
    // `until` passes. Returns the time of the tick that rang, or an invalid time.
    QDateTime runUntil(const QDateTime &until) {
        while (form.tmrAlarm->isActive() && now < until) {
            // The time moves before the handler runs, so the handler sees the moment of its own
            // tick; the interval it then sets governs the next step. The last tick may lie past
            // `until` by less than one interval.
            now = now.addMSecs(form.tmrAlarm->interval());
            form.tmrAlarm_Timer();
            if (!form.tmrAlarm->isActive()) return now;
        }
        return {};
    }

    NoteFixture note;
    frmMain &form = note.form();
    QDateTime now{QDate(2026, 12, 22), QTime(8, 59, 23)};
    std::vector<QString> played;
};

TEST_F(AlarmTest, ArmedForTheCurrentMinuteAtFirstArmingRingsOneSecondLater) {
    NoteState.AlarmWave = QStringLiteral("/sounds/ring.wav");
    arm(QStringLiteral("08:59"));
    const QDateTime rang = runUntil(now.addSecs(120));
    // One second after 8:59:23, so the timer starts with an interval of 1000 ms, and the armed
    // minute also matches at second 24.
    EXPECT_EQ(rang, QDateTime(QDate(2026, 12, 22), QTime(8, 59, 24)));
    EXPECT_FALSE(NoteState.AlarmOn);
    EXPECT_FALSE(form.tmrAlarm->isActive());
    EXPECT_EQ(form.Caption(), QStringLiteral("Note"));
    EXPECT_EQ(played, std::vector<QString>{QStringLiteral("/sounds/ring.wav")});
}

// A reader is told that the alarm went off, by the note's title and the time, once the note
// has come to the front.
TEST_F(AlarmTest, TheAlarmGoingOffIsAnnouncedWithTitleAndTime) {
    arm(QStringLiteral("08:59"), QStringLiteral("Shopping"));
    ASSERT_TRUE(runUntil(now.addSecs(120)).isValid());
    QAccessibleInterface *notice = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (QWidget *w : form.findChildren<QWidget *>())
                if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
                    iface && iface->role() == QAccessible::Notification)
                    notice = iface;
            return notice != nullptr;
        },
        2000);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(QAccessible::Name), QStringLiteral("Alarm: Shopping, 08:59"));
    EXPECT_FALSE(static_cast<QWidget *>(notice->object())->isVisible()) << "heard, not seen";
}

TEST_F(AlarmTest, TicksAreAimedAtTheStartOfAMinuteAndRingAtTheArmedTime) {
    arm(QStringLiteral("09:05"), QStringLiteral("Meeting (room 5)"));
    // Moved after arming: 60 - 37 leaves 23 seconds, so the next tick falls on 9:00:00 and five
    // more of 60000 ms reach 9:05:00.
    now = QDateTime(QDate(2026, 12, 22), QTime(8, 59, 37));
    form.tmrAlarm_Timer();
    EXPECT_EQ(form.tmrAlarm->interval(), 23000) << "a tick at second 37";
    const QDateTime rang = runUntil(now.addSecs(3600));
    EXPECT_EQ(rang, QDateTime(QDate(2026, 12, 22), QTime(9, 5, 0)));
    EXPECT_EQ(form.tmrAlarm->interval(), 60000) << "a tick at second 0";
    EXPECT_EQ(form.Caption(), QStringLiteral("Meeting")) << "cut at the first \" (\"";
    EXPECT_EQ(played, std::vector<QString>{QString()}) << "played also without a wave";

    // 60000 ms stays, even for a tick away from second 0 after re-arming.
    arm(QStringLiteral("10:00"));
    now = now.addSecs(17);
    form.tmrAlarm_Timer();
    EXPECT_EQ(form.tmrAlarm->interval(), 60000);
}

TEST_F(AlarmTest, TimesNotInTheExactFormNeverRing) {
    for (const char *time : {"9:5  ", "9:05 ", "24:00", "09.05"}) {
        SCOPED_TRACE(time);
        arm(QString::fromLatin1(time));
        const QDateTime start = now;
        // A whole day passes both 09:05 and midnight, the times a lenient reading of these strings
        // would match.
        EXPECT_FALSE(runUntil(start.addDays(1)).isValid());
        EXPECT_TRUE(form.tmrAlarm->isActive());
        EXPECT_TRUE(NoteState.AlarmOn);
        EXPECT_EQ(form.tmrAlarm->interval(), 60000);
    }
    EXPECT_TRUE(played.empty());
}

TEST_F(AlarmTest, AMinimisedNoteIsRestoredAMaximisedOneStays) {
    const std::pair<int, int> cases[] = {
        {frmMain::vbMinimized, frmMain::vbNormal},
        {frmMain::vbMaximized, frmMain::vbMaximized},
        {frmMain::vbNormal, frmMain::vbNormal},
    };
    for (const auto &[before, after] : cases) {
        SCOPED_TRACE(before);
        form.setWindowStateValue(before);
        // Armed for the current minute, so one tick is enough to ring without moving the clock.
        arm(now.toString(QStringLiteral("hh:mm")), QStringLiteral("Call home"));
        form.tmrAlarm_Timer();
        EXPECT_FALSE(form.tmrAlarm->isActive());
        EXPECT_EQ(form.WindowState(), after);
        EXPECT_EQ(form.Caption(), QStringLiteral("Call home"));
    }
}

TEST_F(AlarmTest, ACaptionWithoutSuffixStaysAndNoMatchingWindowIsNoFault) {
    // Set by hand instead of through arm(), which would put a time suffix on the caption.
    NoteState.AlarmTime = now.toString(QStringLiteral("hh:mm"));
    form.setCaption(QStringLiteral("Plain"));
    form.tmrAlarm->start();
    form.tmrAlarm_Timer(); // the note is not shown: activation by title finds nothing
    EXPECT_EQ(form.Caption(), QStringLiteral("Plain"));
    EXPECT_FALSE(form.tmrAlarm->isActive());
}
} // namespace
