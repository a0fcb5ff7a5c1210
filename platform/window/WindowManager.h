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
// A window shown while a window manager starts can be taken and let go by it: a manager
// that adopts the windows already mapped when it starts may unmap one that maps meanwhile
// and withdraw it for good (unmapped, no WM_STATE, a child of the root). Asked a few times
// in the seconds after `window` is shown, such a window is mapped again, which the manager
// now running takes as a new window; one the user or the manager minimised or moved to
// another desktop keeps its WM_STATE and is left as it is.
void keepMappedWhileManagerStarts(QWidget &window);
// Whether an X display can be opened with `DISPLAY` as it is set: open, refused by a server
// that answered (with its reason, such as "Maximum number of clients reached"), or not there.
// The connection opened to find out stays open until closeDisplayProbe(): an X server whose
// last client leaves resets, and a toolkit connecting during the reset waits for it or fails.
enum class XDisplay { Open, Refused, Absent };
XDisplay probeXDisplay(QByteArray *refusal = nullptr);
void closeDisplayProbe();
