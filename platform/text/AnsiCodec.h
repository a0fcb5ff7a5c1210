#pragma once
// Texts in files and in the registry are in the system's 8-bit (ANSI) code page. Where the
// system has none (Linux) that is Windows-1252: Latin-1 plus 32 printable characters in
// 0x80..0x9F. Characters the code page cannot hold are written as '?'. The conversions of
// CodePage.h over Qt's strings.
#include "platform/text/CodePage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

QByteArray ansiEncode(QStringView text);
QString ansiDecode(QByteArrayView bytes);
// The text in the code page, or nullopt when the code page cannot hold one of its characters.
std::optional<QByteArray> ansiEncodeExact(QStringView text);
// The text in the code page when it holds every character (the bytes of ansiEncode), else
// the whole text in UTF-8: what a text file written for the user keeps.
QByteArray ansiOrUtf8(QStringView text);
