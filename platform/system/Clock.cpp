/*
 * Clock::now asks a replaceable function held in a function-local static and falls back to the
 * system's local time when it is empty.
 */
#include "platform/system/Clock.h"

namespace {
std::function<QDateTime()> &source() {
    static std::function<QDateTime()> s;
    return s;
}
} // namespace

QDateTime Clock::now() {
    return source() ? source()() : QDateTime::currentDateTime();
}
void Clock::setSource(std::function<QDateTime()> s) {
    source() = std::move(s);
}
