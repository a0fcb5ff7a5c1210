#pragma once
// The machine's memory.
#include <QtGlobal>

// Installed physical memory in bytes.
quint64 totalPhysicalMemory();
