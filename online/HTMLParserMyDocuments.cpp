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
    if (s.split(trenner).size() <= 3) {
        fName = s;
        return;
    }
    // Only the month and the year change places; nothing is dropped, since a
    // dropped part may be all that tells two documents apart.
    static const QRegularExpression monatJahr(QStringLiteral("^([^_.]*)[_.](\\d{1,2})[_.](\\d{4})(?=[_.])"));
    s.replace(monatJahr, QStringLiteral("\\1_\\3_\\2"));
    if (s.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        s.chop(4);
    fName = s + QStringLiteral(".pdf");
}

bool TDocLink::IsNew() const
{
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
    if (aDoc)
        aList.push_back(std::move(aDoc));
}

void THTMLParserMyDocuments::ParseElement(const TElementInfo& Element)
{
    if (TMyIEParser::IsUnorderedList(Element) && Element.ClassName == QLatin1String("list-group doclist_group")) {
        ParseDetail(Element.OuterHTML(), [this](TMyIEParser& s, const TElementInfo& e) { ParseDoclist(s, e); });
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
        aDoc->link = anker.Attribute(QStringLiteral("href")).replace(QLatin1String("show"), QLatin1String("download"));
    } else if (!aDoc) {
        return;
    } else if (TMyIEParser::IsTextContainer(aElement) && aElement.ClassName.startsWith(QLatin1String("docattrib_meta"))) {
        const QDate d = QDate::fromString(aElement.InnerText().trimmed(), QStringLiteral("dd.MM.yyyy"));
        aDoc->DocDate = d.isValid() ? FromQDate(d) : 0;
    } else if (TMyIEParser::IsParagraph(aElement) && aElement.ClassName.startsWith(QLatin1String("docattrib_meta"))) {
        aDoc->Folder = RepariereUtf8(aElement.InnerText().trimmed());
    }
}
