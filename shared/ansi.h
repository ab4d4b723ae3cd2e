#pragma once
// Text written to and read from files is one byte per character in the
// Windows-1252 code page; characters it lacks become '?'.
#include <QByteArray>
#include <QString>

namespace zel {

QByteArray ToAnsi(const QString& s);
QString FromAnsi(const QByteArray& b);
// Fixed-length field of n bytes: padded with spaces, cut when longer.
QByteArray ToAnsiFixed(const QString& s, int n);

}  // namespace zel
