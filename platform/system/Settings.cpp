/*
 * Each call opens its own QSettings on the user's native store, with appName as the organization
 * and no application name, and the section as a group within it.
 */
#include "platform/system/Settings.h"

#include <QSettings>

QString GetSetting(const QString &appName, const QString &section, const QString &key,
                   const QString &defaultValue) {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, appName);
    s.beginGroup(section);
    return s.value(key, defaultValue).toString();
}

void SaveSetting(const QString &appName, const QString &section, const QString &key,
                 const QString &value) {
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, appName);
    s.beginGroup(section);
    s.setValue(key, value);
    // Writes the value out before returning, rather than at some later point.
    s.sync();
}
