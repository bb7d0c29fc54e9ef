/*
 * Reads the document lists of the page into TDocLink objects. ParseElement hands each matching
 * list to ParseDoclist, which keeps one pending document in aDoc, fills its date and folder from
 * the elements after its anchor, and moves it into aList through Ablegen when the next anchor or
 * the list's end comes.
 */
#include "online/HTMLParserMyDocuments.h"

#include "core/Einstellungen.h"
#include "core/TextCodec.h"

#include <QDate>
#include <QRegularExpression>

void TDocLink::SetName(const QString& v)
{
    static const QString unerlaubt = QStringLiteral("/\\:*?\"<>|");
    QString s;
    s.reserve(v.size());
    for (const QChar c : v)
        s += (c.unicode() < 0x20 || unerlaubt.contains(c)) ? QLatin1Char('_') : c;
    static const QRegularExpression trenner(QStringLiteral("[_.]"));
    QStringList teile = s.split(trenner);
    if (teile.size() <= 3) {
        fName = s;
        return;
    }
    // The parts are joined by "_", a dot between them too; nothing is
    // dropped, since a dropped part may be all that tells two documents
    // apart. A month and a four-digit year change places, so a folder's
    // documents sort by date; a name made so stays as it is.
    if (teile.last().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        teile.removeLast();
    static const QRegularExpression monat(QStringLiteral("^\\d{1,2}$"));
    static const QRegularExpression jahr(QStringLiteral("^\\d{4}$"));
    // A name the header does not show: "Plan_3_2021_x.pdf" splits into five parts and loses "pdf".
    // Its "3" and "2021" change places, giving "Plan_2021_3_x.pdf".
    if (teile.size() > 2 && monat.match(teile.at(1)).hasMatch() && jahr.match(teile.at(2)).hasMatch())
        teile.swapItemsAt(1, 2);
    fName = teile.join(QLatin1Char('_')) + QStringLiteral(".pdf");
}

bool TDocLink::IsNew() const
{
    // Only calendar days are compared, so a document dated on the day of the last check counts as
    // old.
    return DateOf(DocDate) > DateOf(Einstellungen().MyDocument.LastCheck);
}

QString RepariereUtf8(const QString& text)
{
    QByteArray bytes;
    if (!TextCodec::ToWindows1252(text, bytes))
        return text;   // holds characters no Windows-1252 reading gives
    bool hoch = false;
    for (char c : bytes)
        hoch = hoch || (static_cast<unsigned char>(c) >= 0x80);
    // Pure ASCII reads the same both ways, and bytes that are no valid UTF-8 were meant as
    // Windows-1252, so both stay unchanged. Example: "Ã¼" gives bytes C3 BC, valid UTF-8, and
    // becomes "ü".
    if (!hoch || !TextCodec::IsValidUtf8(bytes))
        return text;
    return QString::fromUtf8(bytes);
}

THTMLParserMyDocuments::~THTMLParserMyDocuments() = default;

void THTMLParserMyDocuments::ResetData()
{
    THTMLStatusParser::ResetData();
    aDoc.reset();
    aList.clear();
}

void THTMLParserMyDocuments::Ablegen()
{
    // After the move aDoc is empty, so a second call stores nothing again.
    if (aDoc)
        aList.push_back(std::move(aDoc));
}

void THTMLParserMyDocuments::ParseElement(const TElementInfo& Element)
{
    if (TMyIEParser::IsUnorderedList(Element) && Element.ClassName == QLatin1String("list-group doclist_group")) {
        ParseDetail(Element.OuterHTML(), [this](TMyIEParser& s, const TElementInfo& e) { ParseDoclist(s, e); });
        // The last document of a list has no following anchor to store it, so it is stored here.
        Ablegen();
    }
}

void THTMLParserMyDocuments::ParseDoclist(TMyIEParser& aSender, const TElementInfo& aElement)
{
    if (TMyIEParser::IsAnchor(aElement) && aElement.ClassName.startsWith(QLatin1String("doclist_link"))) {
        Ablegen();
        aDoc = std::make_unique<TDocLink>();
        aDoc->SetName(RepariereUtf8(aElement.Title) + QStringLiteral(".pdf"));
        const TElementInfo& anker = aSender.All().at(size_t(aElement.SourceIndex));
        // Every "show" in the href becomes "download".
        aDoc->link = anker.Attribute(QStringLiteral("href")).replace(QLatin1String("show"), QLatin1String("download"));
    } else if (!aDoc) {
        // Spans and paragraphs before a list's first anchor have no document to fill and are
        // skipped.
        return;
    } else if (TMyIEParser::IsTextContainer(aElement) && aElement.ClassName.startsWith(QLatin1String("docattrib_meta"))) {
        const QDate d = QDate::fromString(aElement.InnerText().trimmed(), QStringLiteral("dd.MM.yyyy"));
        // A date that does not read as dd.MM.yyyy leaves DocDate at 0.
        aDoc->DocDate = d.isValid() ? FromQDate(d) : 0;
    } else if (TMyIEParser::IsParagraph(aElement) && aElement.ClassName.startsWith(QLatin1String("docattrib_meta"))) {
        aDoc->Folder = RepariereUtf8(aElement.InnerText().trimmed());
    }
}
