#pragma once
// The registry as the program uses it: the calls of RegistryCalls.h, and what goes with them
// over Qt's strings. On Windows these are the real advapi32 calls; elsewhere a per-user store
// file (RegistryStore) under the XDG config folder.
#include "platform/registry/RegistryCalls.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

namespace Registry {
// For the run-once companion: the names of a key's values in their stored order.
int32_t RegEnumValueNames(uint32_t key, QList<QByteArray> *names);

// Names and texts as the calls above take and give them: the system's ANSI code page on
// Windows; UTF-8 in the store file of other systems, which holds every character.
QByteArray textBytes(QStringView text);
QString textFromBytes(QByteArrayView bytes);
} // namespace Registry

// Changes made while a batch is open reach the store in one write, when the outermost batch
// commits (or closes); the store stays locked for the batch's whole life, so what is read
// in it and what is written are one step towards other notes. On Windows every change is
// the system's at once and a batch does nothing.
class RegistryBatch {
  public:
    RegistryBatch();
    ~RegistryBatch();
    RegistryBatch(const RegistryBatch &) = delete;
    RegistryBatch &operator=(const RegistryBatch &) = delete;
    // Writes the changes made so far; false when they could not be written (they are then
    // lost, and the store stays as it was). Later changes go in at once.
    bool commit();

  private:
    bool open_ = true;
};

// The store file (not used on Windows). Tests point it elsewhere; an empty path restores the
// default, QStandardPaths' generic config folder + "/Quorvix/registry.txt" (honours
// XDG_CONFIG_HOME).
void setRegistryStorePath(const QString &path);
QString registryStorePath();
