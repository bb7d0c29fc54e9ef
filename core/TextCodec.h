#pragma once
// Text files of the program and of the airlines: without a byte-order mark
// they are Windows-1252; UTF-8 is recognised with or without its mark.

#include <QByteArray>
#include <QString>

namespace TextCodec {
QString Decode(const QByteArray& bytes);
// Windows-1252 when every character has a place there, else UTF-8 with its mark.
QByteArray EncodeAnsiOrUtf8(const QString& text);
bool IsValidUtf8(const QByteArray& bytes);
QString FromWindows1252(const QByteArray& bytes);
// False when a character has no place in Windows-1252.
bool ToWindows1252(const QString& text, QByteArray& out);
}
