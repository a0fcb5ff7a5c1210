// The alarm timer's tick: rings at the armed minute and aims each tick at the start of a
// minute.
#include "note/NoteState.h"
#include "note/frmMain.h"
#include "platform/a11y/Accessibility.h"
#include "platform/sound/Sound.h"
#include "platform/system/Clock.h"
#include "platform/window/Activation.h"
#include "platform/window/Attention.h"

#include <QTimer>

namespace {
constexpr int kAlarmNewsDelayMs = 500;
} // namespace

void frmMain::tmrAlarm_Timer() {
    // An enabled timer is the only sign of a pending alarm; AlarmOn is not consulted. The
    // time text is compared exactly, so "9:05 " or "24:00" never rings.
    const QString now = Clock::now().toString(QStringLiteral("hh:mm"));
    const bool ringing = now == NoteState.AlarmTime;
    // What the alarm going off is called, to a reader and in the desktop's notification.
    const QString alarmNews =
        ringing ? QStringLiteral("Alarm: %1, %2").arg(captionTitle(Caption()), NoteState.AlarmTime)
                : QString();
    if (ringing) {
        tmrAlarm->stop();
        NoteState.AlarmOn = false;
        playSoundAsync(NoteState.AlarmWave);
        setCaption(captionTitle(Caption()));
        if (WindowState() == vbMinimized) setWindowStateValue(vbNormal);
        // The restored window is shown before it is brought to the front.
        runPendingEvents();
    }
    // Once the alarm has rung, nothing that fails from here on may reach the user.
    try {
        if (ringing) {
            activateWindowByTitle(Caption());
            askForAttentionUnlessActive(*this, alarmNews);
            // Told once the window's coming to the front has been told, which would cut it off.
            QTimer::singleShot(kAlarmNewsDelayMs, this,
                               [this, alarmNews] { announce(*this, alarmNews); });
        }
        // Aim the next tick at second 0 of the next minute; a tick that landed there sets
        // 60000 ms, which stays.
        if (tmrAlarm->interval() < 60000)
            tmrAlarm->setInterval((60 - Clock::now().time().second()) * 1000);
    } catch (...) {
        if (!ringing) throw;
    }
}
