#pragma once
// The program's accessible interfaces for the toolkit's tab bars and menu items, made on the
// toolkit's request (Accessibility.cpp installs the factory).
class QAccessibleInterface;
class QObject;

// A tab bar whose tabs say which one is selected (one that describeTabs was given).
QAccessibleInterface *tabBarInterface(QObject *tabBar);
// A menu item named by its caption alone, its shortcut text as its key binding; null for an
// action that is in no menu.
QAccessibleInterface *menuItemInterface(QObject *action);
// What a menu item interface made by menuItemInterface is beyond the toolkit's roles: the item of
// a submenu (a reader's "menu"), a checkable item (a "check menu item"); Plain for any other.
enum class MenuItemKind { Plain, Submenu, Checkable };
MenuItemKind menuItemKind(QAccessibleInterface *iface);
// A popup menu whose children are the items menuItemInterface makes.
QAccessibleInterface *menuInterface(QObject *menu);
// Drops the interface the toolkit made for `object`, so that the next look-up asks again.
void forgetInterface(QObject *object);
// Tells the desktop's accessibility bus that `object` has just appeared (a reader presents a
// notification then); nothing where the toolkit has no such bus.
void tellShown(QObject *object);
