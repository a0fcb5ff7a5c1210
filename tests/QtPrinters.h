#pragma once
// Readable gtest failure messages for Qt's strings (gtest would walk them as containers of
// raw elements).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray &b, std::ostream *os) {
    *os << '"'
        << QString::fromLatin1(b.toPercentEncoding(" !#$&'()*+,/:;=?@[]{}<>\\^`|~")).toStdString()
        << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os) {
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}
