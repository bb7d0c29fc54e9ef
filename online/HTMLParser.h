#pragma once
// The frame of every page parser: it is handed the elements of one page in
// document order, collects what it needs while they pass and stores its
// result at the end.
//
//   THTMLDelayParser p(nullptr);        no browser: saved files, gumbo alone
//   p.Parse("Delay/Delay240702_LH400_FRA.htm")
//       ResetData, every element to ParseElement, then SaveData's result
//
// THTMLStatusParser adds a line list and scan counters, THTMLTableParser the
// header and data cells of the row in progress: a TABLE or TR element first
// closes the row in progress (NewRow), also when none is open. Nothing
// closes the last row of a page but the parser's own SaveData.
//
// A missing or unreadable page raises EQuarnException from Parse; an empty
// one reaches SaveData with nothing collected.

#include "online/MyIEParser.h"
#include "online/WebInterface.h"

#include <QString>
#include <QStringList>

#include <memory>

class THTMLParser {
public:
    // Without a browser access the parser makes one of its own that reads
    // saved files (TDateiWeb).
    explicit THTMLParser(std::shared_ptr<IWebInterface> aWeb = nullptr);
    virtual ~THTMLParser();
    THTMLParser(const THTMLParser&) = delete;
    THTMLParser& operator=(const THTMLParser&) = delete;

    // Walks the page file aName (empty: the document loaded in the browser)
    // and returns SaveData's result; false without a browser access.
    bool Parse(const QString& aName);

    const std::shared_ptr<IWebInterface>& Web() const { return fWeb; }
    // This parser's ParseElement as a callback.
    TNotifyParseElement OnParseElement();

    // Walks an HTML text of its own (one element's OuterHTML) with a fresh
    // element walk and the caller's handler.
    static void ParseDetail(const QString& aHTML, const TMyIEParser::TOnElement& aOnParseElement);

protected:
    virtual void ParseElement(const TElementInfo& Element) = 0;
    virtual bool SaveData() = 0;
    virtual void ResetData();

    std::shared_ptr<IWebInterface> fWeb;
    QString fName;
};

class THTMLStatusParser : public THTMLParser {
public:
    using THTMLParser::THTMLParser;

    const QStringList& Zeilen() const { return fSL; }

protected:
    void ResetData() override;

    int fScanTable = 0;
    int fScanRow = 0;
    int fScanCol = 0;
    QStringList fSL;
};

class THTMLTableParser : public THTMLStatusParser {
public:
    using THTMLStatusParser::THTMLStatusParser;

protected:
    void ParseElement(const TElementInfo& Element) override;
    // Closes the row in progress: FData holds its cells (maybe none),
    // FColHeader the headers gathered since its table began.
    virtual void NewRow() = 0;

    QStringList FData;
    QStringList FColHeader;
    QString fTable;
};
