/*
 * Reads the active sheet of an .xls or .xlsx file into the cell hash, keyed by row and column.
 * Oeffne resets the state, picks the reader by the lowercased suffix and, once a reader has set a
 * message, drops every cell stored so far. LiesXls walks freexl's cell grid. LiesXlsx finds the
 * active sheet through workbook.xml and its relationships, then reads the shared strings and the
 * date flags of the cell styles before the sheet, because the sheet's cells refer to both. Both
 * readers store cells through Setze, which also keeps the row and column extent.
 */
#include "import/Arbeitsmappe.h"

#include "import/ZipArchiv.h"

#include <freexl.h>

#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cmath>

namespace {

// Excel's built-in date formats.
bool IstDatumsFormat(int aId, const QString& aCode)
{
    // Ids 14 to 22 and 45 to 47 count as dates whatever their code; any other id needs a format
    // code, which only custom formats carry.
    if ((aId >= 14 && aId <= 22) || (aId >= 45 && aId <= 47))
        return true;
    if (aCode.isEmpty())
        return false;
    // Quoted texts and colour or locale brackets say nothing about the value.
    QString c = aCode;
    c.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|\\[[^\\]]*\\]")));
    // After the removal, any d or y makes the code a date: [Red]"Tag "dd.mm.yyyy leaves dd.mm.yyyy
    // and is a date, while 0.00 "days" leaves 0.00 and is not.
    return c.contains(QRegularExpression(QStringLiteral("[dDyY]|[mM].*[dDyY]|[dDyY].*[mM]")));
}

QByteArray Eintrag(const TZipArchiv& zip, const QString& aName, bool& aDa)
{
    QByteArray daten;
    // aDa tells whether Lies found the entry; callers that can do without the part read the
    // returned data regardless.
    aDa = zip.Lies(aName, daten);
    return daten;
}

// "BC12" -> row 12, column 55.
bool Bezug(const QString& aRef, int& aZeile, int& aSpalte)
{
    aSpalte = 0;
    int i = 0;
    // Letters are uppercased, so "bc12" reads like "BC12"; a reference without letters, without
    // digits or with row 0 fails.
    while (i < aRef.size() && aRef.at(i).isLetter()) {
        aSpalte = aSpalte * 26 + (aRef.at(i).toUpper().unicode() - 'A' + 1);
        ++i;
    }
    bool ok = false;
    aZeile = aRef.mid(i).toInt(&ok);
    return ok && aSpalte > 0 && aZeile > 0;
}

}   // namespace

QString TArbeitsmappe::ZahlText(double aZahl)
{
    QLocale de(QLocale::German);
    de.setNumberOptions(QLocale::OmitGroupSeparator);
    // Fifteen significant digits hide binary noise, so 0.30000000000000004 gives 0,3.
    return de.toString(aZahl, 'g', 15);
}

void TArbeitsmappe::Setze(int aZeile, int aSpalte, const TZelle& aZelle)
{
    // The key holds the row above 16 bits of column. A later value for the same cell replaces the
    // earlier one, and the extent only grows, so it is the largest row and column ever set.
    FZellen.insert(Schluessel(aZeile, aSpalte), aZelle);
    FZeilen = std::max(FZeilen, aZeile);
    FSpalten = std::max(FSpalten, aSpalte);
}

bool TArbeitsmappe::Datum(int aZeile, int aSpalte, TDateTime& aDatum) const
{
    const TZelle z = Zelle(aZeile, aSpalte);
    // Any number counts as a day serial; aDatum is set even when the result is false, which
    // happens for 0 and negative numbers.
    if (z.IstZahl) {
        aDatum = z.Zahl;
        return z.Zahl >= 1;
    }
    const QDate d = QDate::fromString(z.Text.trimmed(), QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid())
        return false;
    aDatum = FromQDate(d);
    return true;
}

bool TArbeitsmappe::Oeffne(const QString& fileName)
{
    // The state is reset first, so a failed open never leaves the cells of an earlier file.
    FZellen.clear();
    FZeilen = FSpalten = 0;
    FFehler.clear();
    const QString name = QFileInfo(fileName).fileName();
    const QString endung = QFileInfo(fileName).suffix().toLower();
    if (!QFileInfo(fileName).isFile())
        FFehler = QStringLiteral("Die Datei %1 ist nicht vorhanden.").arg(name);
    else if (endung == QLatin1String("xls"))
        FOk = LiesXls(fileName);
    else if (endung == QLatin1String("xlsx"))
        FOk = LiesXlsx(fileName);
    else
        FFehler = QStringLiteral("Die Datei %1 ist keine Excel-Arbeitsmappe (.xls oder .xlsx).").arg(name);
    // Whenever a message was set, the cells go too, including those a reader stored before it
    // failed.
    if (!FFehler.isEmpty()) {
        FOk = false;
        FZellen.clear();
        FZeilen = FSpalten = 0;
    }
    return FOk;
}

bool TArbeitsmappe::LiesXls(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const void* h = nullptr;
    const int rc = freexl_open(QFile::encodeName(fileName).constData(), &h);
    struct Schliessen {
        const void* h;
        ~Schliessen() { if (h) freexl_close(h); }
    } schliessen{h};
    if (rc != FREEXL_OK || !h) {
        FFehler = QStringLiteral("Die Datei %1 ist keine lesbare Excel-Arbeitsmappe (beschädigt oder anderes Format).").arg(name);
        return false;
    }
    unsigned int info = 0;
    if (freexl_get_info(h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
        FFehler = QStringLiteral("Die Arbeitsmappe %1 ist mit einem Kennwort geschützt.").arg(name);
        return false;
    }
    unsigned int zeilen = 0;
    unsigned short spalten = 0;
    if (freexl_select_active_worksheet(h, 0) != FREEXL_OK || freexl_worksheet_dimensions(h, &zeilen, &spalten) != FREEXL_OK) {
        FFehler = QStringLiteral("Die Arbeitsmappe %1 hat kein lesbares Tabellenblatt.").arg(name);
        return false;
    }
    // freexl counts rows and columns from 0, so each cell moves one row and one column further:
    // freexl (0, 2) becomes C1.
    for (unsigned int r = 0; r < zeilen; ++r) {
        for (unsigned short c = 0; c < spalten; ++c) {
            FreeXL_CellValue v;
            // A cell freexl cannot read, and any type not handled below such as an empty cell, is
            // skipped, so Zelle later returns an empty TZelle for it.
            if (freexl_get_cell_value(h, r, c, &v) != FREEXL_OK)
                continue;
            TZelle z;
            switch (v.type) {
            case FREEXL_CELL_INT:
                z.IstZahl = true;
                z.Zahl = v.value.int_value;
                z.Text = ZahlText(z.Zahl);
                break;
            case FREEXL_CELL_DOUBLE:
                z.IstZahl = true;
                z.Zahl = v.value.double_value;
                z.Text = ZahlText(z.Zahl);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                z.Text = QString::fromUtf8(v.value.text_value);
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME: {
                // Only the first ten characters, the yyyy-mm-dd part, are parsed, so a time of day
                // is dropped; the cell is skipped when they are no valid date.
                const QDate d = QDate::fromString(QString::fromLatin1(v.value.text_value).left(10), Qt::ISODate);
                if (!d.isValid())
                    continue;
                z.IstZahl = z.IstDatum = true;
                z.Zahl = FromQDate(d);
                z.Text = d.toString(QStringLiteral("dd.MM.yyyy"));
                break;
            }
            default:
                continue;
            }
            Setze(int(r) + 1, c + 1, z);
        }
    }
    return true;
}

bool TArbeitsmappe::LiesXlsx(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    // One message serves every failure: a password-protected .xlsx is an encrypted container
    // rather than a zip archive, so it fails like a damaged file.
    const QString kaputt =
        QStringLiteral("Die Datei %1 ist keine lesbare Excel-Arbeitsmappe (beschädigt, mit Kennwort geschützt oder anderes Format).")
            .arg(name);
    TZipArchiv zip;
    if (!zip.Oeffne(fileName)) {
        FFehler = kaputt;
        return false;
    }
    bool da = false;
    // The active sheet: the workbook view's activeTab among the sheets.
    const QByteArray mappe = Eintrag(zip, QStringLiteral("xl/workbook.xml"), da);
    if (!da) {
        FFehler = kaputt;
        return false;
    }
    QStringList blattIds;
    int aktiv = 0;
    {
        QXmlStreamReader x(mappe);
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (x.name() == QLatin1String("workbookView"))
                aktiv = x.attributes().value(QLatin1String("activeTab")).toInt();
            else if (x.name() == QLatin1String("sheet")) {
                for (const QXmlStreamAttribute& a : x.attributes()) {
                    // Collects the attribute whose local name is id (r:id); sheetId has another
                    // name, so blattIds holds one relationship id per sheet in sheet order, which
                    // activeTab indexes.
                    if (a.name() == QLatin1String("id"))
                        blattIds << a.value().toString();
                }
            }
        }
    }
    QString ziel = QStringLiteral("xl/worksheets/sheet1.xml");
    if (aktiv >= 0 && aktiv < blattIds.size()) {
        const QByteArray rels = Eintrag(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), da);
        QXmlStreamReader x(rels);
        while (!x.atEnd()) {
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("Relationship")
                && x.attributes().value(QLatin1String("Id")) == blattIds.at(aktiv)) {
                QString t = x.attributes().value(QLatin1String("Target")).toString();
                // The sheet's part may be named from the root or from xl/.
                ziel = t.startsWith(QLatin1Char('/')) ? t.mid(1) : QStringLiteral("xl/") + t;
            }
        }
    }
    QStringList texte;
    {
        const QByteArray sst = Eintrag(zip, QStringLiteral("xl/sharedStrings.xml"), da);
        QXmlStreamReader x(sst);
        QString aktuell;
        // Each si adds one entry, so a cell's shared-string index is its position in texte; the t
        // texts of rich-text runs are joined, runs "Ab" and "c" giving "Abc", and phonetic rPh
        // runs are left out.
        bool inSi = false, inRph = false;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::StartElement) {
                if (x.name() == QLatin1String("si")) {
                    inSi = true;
                    aktuell.clear();
                } else if (x.name() == QLatin1String("rPh"))
                    inRph = true;
                else if (x.name() == QLatin1String("t") && inSi && !inRph)
                    aktuell += x.readElementText();
            } else if (t == QXmlStreamReader::EndElement) {
                if (x.name() == QLatin1String("si")) {
                    inSi = false;
                    texte << aktuell;
                } else if (x.name() == QLatin1String("rPh"))
                    inRph = false;
            }
        }
    }
    QList<bool> datumsStile;
    {
        const QByteArray stile = Eintrag(zip, QStringLiteral("xl/styles.xml"), da);
        QHash<int, QString> formate;
        QXmlStreamReader x(stile);
        bool inXfs = false;
        while (!x.atEnd()) {
            const auto t = x.readNext();
            if (t == QXmlStreamReader::StartElement) {
                // numFmt elements come before cellXfs in the styles part, so formate is complete
                // when the xf entries are read; built-in ids get an empty code and their id range
                // decides.
                if (x.name() == QLatin1String("numFmt"))
                    formate.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                                   x.attributes().value(QLatin1String("formatCode")).toString());
                else if (x.name() == QLatin1String("cellXfs"))
                    inXfs = true;
                else if (inXfs && x.name() == QLatin1String("xf")) {
                    const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                    datumsStile << IstDatumsFormat(id, formate.value(id));
                }
            } else if (t == QXmlStreamReader::EndElement && x.name() == QLatin1String("cellXfs"))
                inXfs = false;
        }
    }
    const QByteArray blatt = Eintrag(zip, ziel, da);
    if (!da) {
        FFehler = kaputt;
        return false;
    }
    QXmlStreamReader x(blatt);
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement || x.name() != QLatin1String("c"))
            continue;
        int zeile = 0, spalte = 0;
        if (!Bezug(x.attributes().value(QLatin1String("r")).toString(), zeile, spalte))
            continue;
        const QString typ = x.attributes().value(QLatin1String("t")).toString();
        const int stil = x.attributes().value(QLatin1String("s")).toInt();
        QString wert;
        bool hatWert = false;
        // Reads to the cell's end: v holds a value or a formula's cached result, t the text of an
        // inline string; other children such as the formula f are passed over.
        while (!(x.isEndElement() && x.name() == QLatin1String("c")) && !x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && (x.name() == QLatin1String("v") || x.name() == QLatin1String("t"))) {
                wert += x.readElementText();
                hatWert = true;
            }
        }
        if (!hatWert)
            continue;
        TZelle z;
        if (typ == QLatin1String("s")) {
            const int i = wert.toInt();
            // An index outside the shared strings, which includes every s cell when
            // sharedStrings.xml is absent, leaves the cell out.
            if (i < 0 || i >= texte.size())
                continue;
            z.Text = texte.at(i);
        } else if (typ == QLatin1String("str") || typ == QLatin1String("inlineStr") || typ == QLatin1String("e"))
            z.Text = wert;
        else if (typ == QLatin1String("b"))
            z.Text = wert == QLatin1String("1") ? QStringLiteral("WAHR") : QStringLiteral("FALSCH");
        else {
            // Type n or no type at all is a number; text that is no number leaves the cell out.
            bool ok = false;
            z.Zahl = wert.toDouble(&ok);
            if (!ok)
                continue;
            z.IstZahl = true;
            z.IstDatum = stil >= 0 && stil < datumsStile.size() && datumsStile.at(stil);
            // A date's text uses the whole day only, while Zahl keeps the time: 38412.75 in a date
            // style gives Text 01.03.2005 and Zahl 38412.75.
            z.Text = z.IstDatum ? ToQDate(std::floor(z.Zahl)).toString(QStringLiteral("dd.MM.yyyy")) : ZahlText(z.Zahl);
        }
        Setze(zeile, spalte, z);
    }
    // An XML error in the sheet fails the whole file, and Oeffne then drops the cells stored
    // before it.
    if (x.hasError()) {
        FFehler = kaputt;
        return false;
    }
    return true;
}
