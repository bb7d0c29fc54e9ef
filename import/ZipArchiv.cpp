/*
 * Reads single members out of a ZIP archive held whole in memory. Oeffne reads the file and finds
 * the end record, taking from it the number of directory entries and the directory's offset. Lies
 * then walks the directory entries from that offset to the member with the given name and returns
 * its stored or deflated bytes, so Oeffne has to have succeeded first.
 */
#include "import/ZipArchiv.h"

#include <QFile>

#include <zlib.h>

namespace {

bool Passt(const QByteArray& z, qint64 pos, qint64 laenge)
{
    // Every read is checked here first. For example, with size 100, pos 80 and laenge 22, the end
    // 102 is past the data, so the check fails.
    return pos >= 0 && laenge >= 0 && pos + laenge <= z.size();
}

quint16 U16(const QByteArray& z, qsizetype i)
{
    // Little-endian: the octets 0x34, 0x12 give 0x1234.
    return quint16(uchar(z[i]) | uchar(z[i + 1]) << 8);
}

quint32 U32(const QByteArray& z, qsizetype i)
{
    return quint32(U16(z, i)) | quint32(U16(z, i + 2)) << 16;
}

}   // namespace

bool TZipArchiv::Oeffne(const QString& fileName)
{
    m_z.clear();
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxGroesse)
        return false;
    m_z = f.readAll();
    // The end record lies in the last 64 KB and 22 bytes.
    const qsizetype ende = m_z.lastIndexOf(QByteArray("PK\x05\x06", 4));
    // 65557 is 65535 + 22, the record plus the longest comment it can carry. An end mark found
    // earlier than that is rejected.
    if (ende < 0 || !Passt(m_z, ende, 22) || ende < m_z.size() - 65557)
        return false;
    m_anzahl = U16(m_z, ende + 10);
    m_verzeichnis = qsizetype(U32(m_z, ende + 16));
    return Passt(m_z, m_verzeichnis, 0);
}

bool TZipArchiv::Lies(const QString& name, QByteArray& daten) const
{
    daten.clear();
    // Names are compared as lower-cased UTF-8 octets, so ASCII case does not matter.
    const QByteArray gesucht = name.toUtf8().toLower();
    qsizetype p = m_verzeichnis;
    for (int n = 0; n < m_anzahl; ++n) {
        if (!Passt(m_z, p, 46) || U32(m_z, p) != 0x02014b50)
            return false;
        const quint16 methode = U16(m_z, p + 10);
        const qint64 gepackt = U32(m_z, p + 20);
        const qint64 laenge = U32(m_z, p + 24);
        const quint16 nl = U16(m_z, p + 28), el = U16(m_z, p + 30), kl = U16(m_z, p + 32);
        const qint64 lokal = U32(m_z, p + 42);
        if (!Passt(m_z, p + 46, nl))
            return false;
        if (m_z.mid(p + 46, nl).toLower() == gesucht) {
            if (!Passt(m_z, lokal, 30) || U32(m_z, lokal) != 0x04034b50 || laenge > kMaxGroesse)
                return false;
            // The data begins after the 30-byte local header and the name and extra lengths stored
            // in that header, which can differ from the ones in the directory.
            const qint64 anfang = lokal + 30 + U16(m_z, lokal + 26) + U16(m_z, lokal + 28);
            if (!Passt(m_z, anfang, gepackt))
                return false;
            if (methode == 0) {
                if (gepackt != laenge)
                    return false;
                daten = m_z.mid(anfang, laenge);
                return true;
            }
            if (methode != 8)
                return false;
            daten.resize(laenge);
            z_stream s{};
            // Negative window bits tell zlib to read raw deflate data without its header.
            if (inflateInit2(&s, -MAX_WBITS) != Z_OK)
                return false;
            s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(m_z.constData() + anfang));
            s.avail_in = uInt(gepackt);
            s.next_out = reinterpret_cast<Bytef*>(daten.data());
            s.avail_out = uInt(laenge);
            const int rc = inflate(&s, Z_FINISH);
            // The read succeeds only when the stream ends and exactly laenge octets were written.
            // On failure daten is emptied.
            const bool ok = rc == Z_STREAM_END && s.total_out == uLong(laenge);
            inflateEnd(&s);
            if (!ok)
                daten.clear();
            return ok;
        }
        // The next entry follows the 46 fixed octets and the name, extra and comment fields.
        p += 46 + nl + el + kl;
    }
    return false;
}
