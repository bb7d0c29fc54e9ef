#pragma once
// The first sheet of a written workbook as another spreadsheet program sees
// it: its name, and per cell the value, whether it is a text or a number, and
// the number format of its style. Read through the program's own zip reader
// and the workbook's XML, independent of the code that wrote it.
//
//   TXlsxBlatt b = LiesXlsxBlatt("quarn M01.xlsx");
//   b.name                          "Flugbuch"
//   b.Zelle(2, 1).format            "dd.mm.yyyy"  (row 2, column B)
//   b.Zelle(2, 1).Anzeige()         "10.01.2021"
//   b.Zelle(2, 1).zahl              44206
//
// Rows count from 1 as the sheet numbers them, columns from 0.

#include "core/DateTime.h"
#include "import/ZipArchiv.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <cmath>

struct TXlsxZelle {
    QString text;        // a text cell's text, or a number cell's value as written
    bool istZahl = false;
    double zahl = 0;
    QString format;      // the number format's code; empty for the general format

    bool IstDatum() const { return istZahl && Ohne(format).contains(QRegularExpression(QStringLiteral("[dy]"))); }
    bool IstZeit() const { return istZahl && !IstDatum() && Ohne(format).contains(QLatin1Char('h')); }

    // The value as the format shows it, for dates and times; otherwise the value.
    QString Anzeige() const
    {
        if (IstDatum())
            return ToQDate(std::floor(zahl)).toString(QStringLiteral("dd.MM.yyyy"));
        if (IstZeit()) {
            const long long min = std::llround(zahl * 1440.0);
            // "[hh]" counts hours beyond a day, "hh" the clock
            const long long h = Ohne(format).contains(QLatin1Char('[')) ? min / 60 : (min / 60) % 24;
            return QStringLiteral("%1:%2").arg(h, 2, 10, QLatin1Char('0')).arg(min % 60, 2, 10, QLatin1Char('0'));
        }
        return text;
    }

    // The format without its quoted literal texts.
    static QString Ohne(const QString& format)
    {
        QString f = format;
        f.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"")));
        return f.toLower();
    }
};

struct TXlsxBlatt {
    QString name;
    QMap<int, QMap<int, TXlsxZelle>> zeilen;

    TXlsxZelle Zelle(int zeile, int spalte) const { return zeilen.value(zeile).value(spalte); }

    // Every row as "row: cell|cell|...", a cell with a number format as
    // "shown{format}", the others as their value.
    QString AlsText() const
    {
        QString r;
        for (auto z = zeilen.cbegin(); z != zeilen.cend(); ++z) {
            QStringList zellen;
            const int n = z.value().isEmpty() ? 0 : z.value().lastKey() + 1;
            for (int s = 0; s < n; ++s) {
                const TXlsxZelle c = z.value().value(s);
                zellen << (c.format.isEmpty() ? c.text : c.Anzeige() + QLatin1Char('{') + c.format + QLatin1Char('}'));
            }
            r += QStringLiteral("%1: %2\n").arg(z.key()).arg(zellen.join(QLatin1Char('|')));
        }
        return r;
    }
};

inline QByteArray XlsxEintrag(const QString& datei, const QString& name)
{
    TZipArchiv zip;
    QByteArray daten;
    if (!zip.Oeffne(datei) || !zip.Lies(name, daten))
        return {};
    return daten;
}

inline TXlsxBlatt LiesXlsxBlatt(const QString& datei)
{
    TXlsxBlatt blatt;
    {
        QXmlStreamReader x(XlsxEintrag(datei, QStringLiteral("xl/workbook.xml")));
        while (!x.atEnd() && blatt.name.isEmpty())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("sheet"))
                blatt.name = x.attributes().value(QLatin1String("name")).toString();
    }
    QStringList texte;
    {
        QXmlStreamReader x(XlsxEintrag(datei, QStringLiteral("xl/sharedStrings.xml")));
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("t"))
                texte << x.readElementText();
    }
    // Style number -> format code; the built-in formats a writer may use by number.
    QStringList stilFormate;
    {
        QHash<int, QString> formate{{14, QStringLiteral("mm-dd-yy")}, {20, QStringLiteral("h:mm")},
                                    {22, QStringLiteral("m/d/yy h:mm")}};
        QXmlStreamReader x(XlsxEintrag(datei, QStringLiteral("xl/styles.xml")));
        bool inXfs = false;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::StartElement && x.name() == QLatin1String("numFmt"))
                formate.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                               x.attributes().value(QLatin1String("formatCode")).toString());
            else if (t == QXmlStreamReader::StartElement && x.name() == QLatin1String("cellXfs"))
                inXfs = true;
            else if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("cellXfs"))
                inXfs = false;
            else if (t == QXmlStreamReader::StartElement && inXfs && x.name() == QLatin1String("xf"))
                stilFormate << formate.value(x.attributes().value(QLatin1String("numFmtId")).toInt());
        }
    }
    QXmlStreamReader x(XlsxEintrag(datei, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref, typ;
    int stil = 0;
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (x.name() == QLatin1String("c")) {
            ref = x.attributes().value(QLatin1String("r")).toString();
            typ = x.attributes().value(QLatin1String("t")).toString();
            stil = x.attributes().value(QLatin1String("s")).toInt();
        } else if (x.name() == QLatin1String("v")) {
            const QString v = x.readElementText();
            int spalte = 0, i = 0;
            for (; i < ref.size() && ref[i].isLetter(); ++i)
                spalte = spalte * 26 + (ref[i].unicode() - 'A' + 1);
            TXlsxZelle c;
            if (typ == QLatin1String("s")) {
                c.text = texte.value(v.toInt());
            } else {
                c.text = v;
                c.istZahl = typ.isEmpty() || typ == QLatin1String("n");
                c.zahl = v.toDouble();
                c.format = stilFormate.value(stil);
            }
            blatt.zeilen[ref.mid(i).toInt()][spalte - 1] = c;
        }
    }
    return blatt;
}
