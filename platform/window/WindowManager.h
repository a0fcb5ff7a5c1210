#pragma once
// What the program tells and asks the X11 window manager beyond what the toolkit does;
// nothing on other systems, or where no such manager runs.
#include <QByteArray>
#include <QMargins>
#include <optional>

class QWidget;

// The frame the manager will put around a window not shown yet, asked for a window of the
// same kind (_NET_REQUEST_FRAME_EXTENTS); nothing when it does not answer.
std::optional<QMargins> requestFrameExtents(QWidget &window);
// Names the launch that a window not mapped yet answers (_NET_STARTUP_ID), with the time of
// the user's action that the id carries after "_TIME" (_NET_WM_USER_TIME), so that the
// manager lets the window take the focus.
void setStartupId(QWidget &window, const QByteArray &id);
// Whether an X display can be opened with `DISPLAY` as it is set: open, refused by a server
// that answered (with its reason, such as "Maximum number of clients reached"), or not there.
// The connection opened to find out stays open until closeDisplayProbe(): an X server whose
// last client leaves resets, and a toolkit connecting during the reset waits for it or fails.
enum class XDisplay { Open, Refused, Absent };
XDisplay probeXDisplay(QByteArray *refusal = nullptr);
void closeDisplayProbe();
