/*
 * Reads three kinds of layover pages. The revision parser keeps the date of the last table cell
 * starting "REV". The list parser turns each anchor that carries a three-character code into a
 * TLayobj named with the revision set through SetRev. The analyzer keeps the chapter in progress
 * in FChapter and FText. SaveItem moves it into FSections when the next chapter heading arrives
 * and once more in SaveData, so FPos numbers the stored chapters in page order. SaveData then
 * hands FSections to the layover repository and writes FProtokoll to a file.
 */
#include "online/HTMLLayoverAnalyzer.h"

#include "core/Datacom.h"
#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"
#include "core/Pfade.h"
#include "core/QuarnException.h"
#include "model/Layobj.h"

#include <QDir>
#include <QFile>

namespace {

// The class attribute holds blank-separated names and the match is on whole names, so "l1item"
// matches class "x l1item" but not "l1itemx".
bool HatKlasse(const TElementInfo& e, const QString& klasse)
{
    return e.ClassName.split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(klasse);
}

}   // namespace

// ---- revision ----

void THtmlLayoverRevisionParser::ResetData()
{
    THTMLParser::ResetData();
    FRev = 0;
}

void THtmlLayoverRevisionParser::ParseElement(const TElementInfo& Element)
{
    // Every matching cell overwrites FRev, so the last "REV" cell of the page wins, and an
    // unreadable last one leaves 0.
    if (!TMyIEParser::IsTableData(Element))
        return;
    const QString text = Element.InnerText();
    if (!text.startsWith(QLatin1String("REV")))
        return;
    // Everything after the first colon, blanks removed: "REV: 27.01.2017" gives "27.01.2017".
    // Without a colon, indexOf gives -1 and mid(0) keeps the whole text.
    QString datum = text.mid(text.indexOf(QLatin1Char(':')) + 1);
    datum.remove(QLatin1Char(' '));
    try {
        FRev = StrToDatum(datum);
    } catch (const EQuarnException&) {
        FRev = 0;
    }
}

// ---- list ----

THtmlLayoverListeParser::~THtmlLayoverListeParser() = default;

void THtmlLayoverListeParser::ResetData()
{
    THTMLParser::ResetData();
    FLayListe.clear();
}

void THtmlLayoverListeParser::ParseElement(const TElementInfo& Element)
{
    if (!TMyIEParser::IsAnchor(Element))
        return;
    const QString href = Element.Attribute(QStringLiteral("href"));
    // Cuts at the first comma, then drops everything through the first colon:
    // "javascript:/lay/dus/,1" becomes "javascript:/lay/dus/" and then "/lay/dus/". A missing
    // comma or colon leaves that step's text whole.
    QString pfad = href.left(href.indexOf(QLatin1Char(',')) < 0 ? href.size() : href.indexOf(QLatin1Char(',')));
    pfad = pfad.mid(pfad.indexOf(QLatin1Char(':')) + 1);
    const QString text = Element.OuterText();
    const qsizetype strich = text.indexOf(QLatin1Char('-'));
    // The text before the first hyphen, trimmed: "DUS - Düsseldorf" gives "DUS". Without a hyphen
    // the whole text must be three characters long.
    const QString code = (strich < 0 ? text : text.left(strich)).trimmed();
    if (code.size() != 3)
        return;
    // ResetData does not touch FRev, so a revision set before Parse still names every object of
    // the page.
    auto obj = std::make_unique<TLayobj>(code + FormatDateTime(QStringLiteral("yymmdd"), FRev) + QStringLiteral(".html"));
    obj->SetPath(pfad);
    FLayListe.push_back(std::move(obj));
}

// ---- page ----

void THtmlLayoverAnalyzer::ResetData()
{
    THTMLParser::ResetData();
    FIATA.clear();
    FProtokoll.clear();
    FChapter.clear();
    FSubChapter.clear();
    FText.clear();
    // Positions restart at 0 for each page, and no chapter of an earlier page survives.
    FPos = 0;
    FSections.clear();
}

void THtmlLayoverAnalyzer::ParseElement(const TElementInfo& Element)
{
    if (TMyIEParser::IsHeaderLevel4(Element) && HatKlasse(Element, QStringLiteral("l1item"))) {
        SetIATA(Element.InnerText());
        FProtokoll << QStringLiteral("LAYOVER: ") + FIATA;
    } else if (TMyIEParser::IsHeaderLevel4(Element) && HatKlasse(Element, QStringLiteral("listlvl2title"))) {
        // Flushes the finished chapter before the new heading replaces it.
        SaveItem();
        FChapter = Element.InnerText();
        FSubChapter.clear();
        FText.clear();
    } else if (HatKlasse(Element, QStringLiteral("para"))) {
        if (!FText.isEmpty())
            FText += QLatin1Char('\r');
        FText += Element.InnerText();
    }
}

void THtmlLayoverAnalyzer::SaveItem()
{
    // A chapter without paragraphs takes no position, so FPos counts stored chapters only.
    if (FIATA.isEmpty() || FText.isEmpty() || FChapter.isEmpty())
        return;
    FSections.append({FChapter, FSubChapter, FText, FPos});
    FProtokoll << QStringLiteral("Chapter    : ") + FChapter << QStringLiteral("SubChapter : ") + FSubChapter
               << QStringLiteral("Pos        : ") + QString::number(FPos) << FText;
    ++FPos;
}

bool THtmlLayoverAnalyzer::SaveData()
{
    // The last chapter has no heading after it to flush it.
    SaveItem();
    if (FIATA.isEmpty())
        return false;
    // Without a repository the sections remain only in Sections() and the protocol.
    if (TRepositoryLayover* repo = RepositoryLayover())
        repo->ErsetzeLaySections(FIATA, FSections);
    // The code comes from the page: only a plain code may name a file.
    const QString code = FIATA.toUpper();
    // A failed open skips the protocol silently; the result stays true.
    if (IstLayoverCode(code) && !Pfade().Temp.isEmpty() && QDir(Pfade().Temp).exists()) {
        QFile f(QDir(Pfade().Temp).filePath(QStringLiteral("test_") + code + QStringLiteral(".txt")));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(FProtokoll.join(QStringLiteral("\r\n")).toUtf8());
    }
    return true;
}
