#pragma once
// The toolkit's bridge to the desktop's accessibility bus, for the files that tell it what it
// does not find out by itself (AccessibilityBridge_atspi.cpp, AccessibleTextFormat_atspi.cpp,
// AccessibleRoles_atspi.cpp).
class QSpiAccessibleBridge;

// The bridge, made now if it was not yet; null on a platform without one.
QSpiAccessibleBridge *atSpiBridge();
// From the moment the bridge is on, roles it has no name for are answered by the note
// (AccessibleRoles_atspi.cpp).
void giveOwnRolesOnceBridgeIsOn();
