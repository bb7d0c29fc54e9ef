/*
 * Guesses the encoding of a byte text in a fixed order: byte-order mark, then pure ASCII, then
 * valid UTF-8, else Windows-1252. Text is written back as Windows-1252 only when the round trip is
 * exact.
 */
#include "core/TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace TextCodec {

bool IsValidUtf8(const QByteArray& bytes)
{
    QStringDecoder dec(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString s = dec.decode(bytes);
    return !dec.hasError();
}

// Windows-1252 through ICU, as Debian's Qt carries it ("€" is 0x80).
QString FromWindows1252(const QByteArray& bytes)
{
    QStringDecoder dec("windows-1252", QStringConverter::Flag::Stateless);
    Q_ASSERT(dec.isValid());
    return dec.decode(bytes);
}

bool ToWindows1252(const QString& text, QByteArray& out)
{
    QStringEncoder enc("windows-1252", QStringConverter::Flag::Stateless);
    Q_ASSERT(enc.isValid());
    out = enc.encode(text);
    if (enc.hasError())
        return false;
    // ICU replaces what has no place with a substitute instead of failing:
    // only a faithful round trip counts.
    return FromWindows1252(out) == text;
}

QString Decode(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder dec(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return dec.decode(bytes.mid(2));
    }
    // Bytes below 0x80 decode alike in all of these encodings, so Latin-1 is enough for them.
    bool ascii = true;
    for (char ch : bytes)
        if (static_cast<unsigned char>(ch) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return QString::fromLatin1(bytes);
    // UTF-8 goes before Windows-1252 because reading the same bytes as Windows-1252 would give
    // other characters, for example "ä" as "Ã¤".
    if (IsValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return FromWindows1252(bytes);
}

QByteArray EncodeAnsiOrUtf8(const QString& text)
{
    QByteArray out;
    if (ToWindows1252(text, out))
        return out;
    // The mark lets Decode recognise the text as UTF-8 again at its very first test.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

}
