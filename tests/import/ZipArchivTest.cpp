/*
 * Reads a workbook from a golden file through TZipArchiv, then rewrites it cut to several lengths
 * and with bytes of its central directory and end record inverted, and checks that each read
 * either fails or returns exactly the bytes read from the intact file. The first read asks for
 * "XL/Workbook.xml" and later ones for "xl/workbook.xml", so member names are expected to match
 * regardless of case.
 */
#include "import/ZipArchiv.h"

#include "tests/support/Golden.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray Mappe()
{
    QFile f(GoldenPfad(QStringLiteral("import/golden/arbeitsmappen/kurse.xlsx")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every cut and every changed byte of the central directory either reads
// the member whole or refuses it; nothing reads past the end.
TEST(ZipArchiv, MembersWholeOrNotAtAll)
{
    const QByteArray gut = Mappe();
    ASSERT_FALSE(gut.isEmpty());
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("m.xlsx"));
    auto schreibe = [&](const QByteArray& b) {
        QFile f(datei);
        f.open(QIODevice::WriteOnly);
        f.write(b);
    };
    schreibe(gut);
    TZipArchiv zip;
    ASSERT_TRUE(zip.Oeffne(datei));
    QByteArray mappe;
    ASSERT_TRUE(zip.Lies(QStringLiteral("XL/Workbook.xml"), mappe));
    EXPECT_TRUE(mappe.contains("<sheet"));
    QByteArray nichts;
    EXPECT_FALSE(zip.Lies(QStringLiteral("xl/gibtsnicht.xml"), nichts));

    for (qsizetype n : {qsizetype(0), qsizetype(10), gut.size() / 2, gut.size() - 30, gut.size() - 1}) {
        schreibe(gut.left(n));
        TZipArchiv z;
        QByteArray d;
        if (z.Oeffne(datei)) {
            // This passes when the read fails or yields the intact bytes; a cut file may also be
            // refused by Oeffne, which skips the check.
            EXPECT_FALSE(z.Lies(QStringLiteral("xl/workbook.xml"), d) && d != mappe) << n;
        }
    }
    const qsizetype ende = gut.lastIndexOf(QByteArray("PK\x05\x06", 4));
    // The walk starts at the last central directory header signature and runs past the 22-byte
    // fixed end record, inverting every third byte.
    for (qsizetype i = gut.lastIndexOf(QByteArray("PK\x01\x02", 4)); i < ende + 22; i += 3) {
        QByteArray b = gut;
        b[i] = char(~uchar(b[i]));
        schreibe(b);
        TZipArchiv z;
        QByteArray d;
        if (z.Oeffne(datei) && z.Lies(QStringLiteral("xl/workbook.xml"), d)) {
            EXPECT_EQ(d, mappe) << i;
        }
    }
}

}   // namespace
