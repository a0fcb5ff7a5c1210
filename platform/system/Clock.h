#pragma once
// The one source of the current date and time. Tests set it to run a day in milliseconds.
#include <QDateTime>
#include <functional>

namespace Clock {
QDateTime now();
// An empty function restores the system clock.
void setSource(std::function<QDateTime()> source);
} // namespace Clock
