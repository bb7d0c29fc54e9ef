// The pictures of the tips: every name a tip may show is drawn, and the tip
// window shows a drawn picture where a tip names it (a picture of the window,
// "TippDesTages.png", goes into the build folder for a person to look at).
#include "ui/FormTipDay.h"
#include "ui/TipBilder.h"

#include "core/Einstellungen.h"
#include "tests/support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// The colours of a picture's opaque pixels.
QSet<QRgb> Farben(const QImage& bild)
{
    QSet<QRgb> f;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (qAlpha(bild.pixel(x, y)) == 255)
                f.insert(bild.pixel(x, y));
    return f;
}

TEST(TipBilder, EveryNameATipMayShowIsDrawnAndEachDiffers)
{
    const QStringList namen = TTipBilder::Namen();
    ASSERT_EQ(namen.size(), 12);
    QSet<QByteArray> bilder;
    for (const QString& name : namen) {
        SCOPED_TRACE(name.toStdString());
        const QImage bild = TTipBilder::Bild(name);
        ASSERT_FALSE(bild.isNull());
        EXPECT_EQ(bild.size(), QSize(96, 96));
        EXPECT_GE(Farben(bild).size(), 3) << "a picture, not a patch";
        EXPECT_EQ(qAlpha(bild.pixel(0, 0)), 0) << "the corners stay clear";
        bilder.insert(QByteArray(reinterpret_cast<const char*>(bild.constBits()), bild.sizeInBytes()));
        EXPECT_EQ(TTipBilder::Bild(name.toUpper()), bild) << "names without regard to case";
    }
    EXPECT_EQ(bilder.size(), namen.size());
    EXPECT_TRUE(TTipBilder::Bild(QStringLiteral("fremd.png")).isNull());
}

TEST(TipBilder, TheTipWindowShowsTheDrawnPicture)
{
    TTempProgramFolder folder;
    folder.WriteFile(QStringLiteral("Tipps.qv"),
                     "<tip>\n<b>Rechner</b><br>\n<img src=\"calculator.png\"> Der Rechner\n</tip>\n");
    Einstellungen().TipOfTheDay.NextTipp = -1;
    TFormTipDay f;
    ASSERT_EQ(f.TipList.size(), 1);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const QVariant bild = f.TipText()->document()->resource(QTextDocument::ImageResource,
                                                            QUrl(QStringLiteral("calculator.png")));
    ASSERT_TRUE(bild.canConvert<QImage>());
    EXPECT_EQ(bild.value<QImage>(), TTipBilder::Bild(QStringLiteral("calculator.png")));
    // The calculator's orange key is on the window.
    const QImage fenster = f.TipText()->viewport()->grab().toImage();
    const QColor orange(240, 140, 40);
    bool gefunden = false;
    for (int y = 0; y < fenster.height() && !gefunden; ++y)
        for (int x = 0; x < fenster.width() && !gefunden; ++x)
            gefunden = fenster.pixelColor(x, y) == orange;
    EXPECT_TRUE(gefunden);
    // For a person to look at.
    EXPECT_TRUE(f.grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("TippDesTages.png")), "PNG"));
    Einstellungen() = TEinstellungen{};
}

TEST(TipBilder, TheShippedTipsNameOnlyDrawnPictures)
{
    QFile datei(QStringLiteral(QUARN_TESTS_DIR "/../app/Tipps.qv"));
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(datei.readAll());
    static const QRegularExpression img(QStringLiteral("<img\\s+src=\"([^\"]+)\""), QRegularExpression::CaseInsensitiveOption);
    int anzahl = 0;
    for (auto it = img.globalMatch(text); it.hasNext(); ++anzahl) {
        const QString name = it.next().captured(1);
        EXPECT_FALSE(TTipBilder::Bild(name).isNull()) << name.toStdString();
    }
    EXPECT_GE(anzahl, 4);
}

}   // namespace
