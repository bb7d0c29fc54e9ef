#include "online/HTMLParserMyDocuments.h"

#include "core/Einstellungen.h"
#include "core/TextCodec.h"

#include <QDate>
#include <QRegularExpression>

void TDocLink::SetName(const QString& v)
{
    QString s = v;
    s.replace(QLatin1Char('/'), QLatin1Char('_'));
    static const QRegularExpression trenner(QStringLiteral("[_.]"));
    const QStringList teile = s.split(trenner);
    if (teile.size() > 3) {
        if (teile.at(2).size() == 4)
            fName = teile.at(0) + QLatin1Char('_') + teile.at(2) + QLatin1Char('_') + teile.at(1) + QStringLiteral(".pdf");
        else
            fName = teile.at(0) + QLatin1Char('_') + teile.at(1) + QLatin1Char('_') + teile.at(2) + QStringLiteral(".pdf");
    } else {
        fName = s;
    }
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
