#include "core/Farben.h"

#include <gtest/gtest.h>

namespace {

std::string Hex(TColor c)
{
    return QStringLiteral("$%1").arg(static_cast<quint32>(c), 8, 16, QLatin1Char('0')).toUpper().toStdString();
}

}   // namespace

TEST(Farben, WindowsValuesKeepRedInTheLowByte)
{
    struct Row {
        TColor win;
        QColor qt;
    } rows[] = {
        {0x000000FF, QColor(255, 0, 0)},       // red
        {0x00FF0000, QColor(0, 0, 255)},       // blue
        {0x00E6FFFF, QColor(255, 255, 230)},   // pale yellow of the leg-log cells
        {0x00FFE6E6, QColor(230, 230, 255)},   // pale blue of the credit cells
        {0x00808000, QColor(0, 128, 128)},     // the roster's duty colour default
        {0x00FDDBD4, QColor(212, 219, 253)},
        {clBlack, QColor(0, 0, 0)},
        {clWhite, QColor(255, 255, 255)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(Hex(r.win));
        EXPECT_EQ(WinColorToQColor(r.win), r.qt);
        EXPECT_EQ(QColorToWinColor(r.qt), r.win);
    }
    // Only the colour bytes come across; alpha and a top byte are not colours.
    EXPECT_EQ(QColorToWinColor(QColor(1, 2, 3, 40)), 0x00030201);
    EXPECT_EQ(WinColorToQColor(0x02010203), QColor(3, 2, 1));
    EXPECT_EQ(QColorToWinColor(QColor::fromHsv(0, 255, 255)), 0x000000FF);
}

TEST(Farben, MixTakesEachChannelAsWeightedSumDividedBy256)
{
    struct Row {
        TColor a, b;
        int weight;
        TColor expected;
    } rows[] = {
        // white with white falls one step short of white: 255 * 255 div 256 = 254
        {clWhite, clWhite, 125, 0x00FEFEFE},
        {clWhite, clWhite, 0, 0x00FEFEFE},
        {clWhite, clBlack, 255, 0x00FEFEFE},
        {clBlack, clWhite, 0, 0x00FEFEFE},
        {clWhite, clBlack, 0, clBlack},
        {clWhite, clBlack, 128, 0x007F7F7F},
        // red into white: red (255*180 + 255*75) div 256 = 254, green and blue 255*75 div 256 = 74
        {0x000000FF, clWhite, 180, 0x004A4AFE},
        // white cells with the pale yellow of the leg-log columns
        {clWhite, 0x00E6FFFF, 180, 0x00F6FEFE},   // blue (255*180 + 230*75) div 256 = 246
        // request deadline in green over a light grey header: (0*25 + 240*230) div 256 = 215,
        // (128*25 + 240*230) div 256 = 228
        {0x00008000, 0x00F0F0F0, 25, 0x00D7E4D7},
        // a leg late by 50 minutes or more: tint red 255, green 25, blue 0 at weight 50 over white
        {clWhite, 0x000019FF, 50, 0x003145FE},
        // the top byte is A's
        {0x02FFFFFF, clBlack, 255, 0x02FEFEFE},
        {clBlack, 0x02FFFFFF, 0, 0x00FEFEFE},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(Hex(r.a) + " " + Hex(r.b) + " " + std::to_string(r.weight));
        EXPECT_EQ(Hex(MixColors(r.a, r.b, r.weight)), Hex(r.expected));
        // the QColor form gives the same colour
        EXPECT_EQ(MixColors(WinColorToQColor(r.a), WinColorToQColor(r.b), r.weight), WinColorToQColor(r.expected));
    }
    EXPECT_EQ(MixColors(QColor(255, 255, 255, 100), QColor(0, 0, 0), 128).alpha(), 100);
}
