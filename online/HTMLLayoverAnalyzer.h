#pragma once
// Holds THtmlLayoverAnalyzer and its two page parsers.
//
// The crew portal's layover archive and its pages.
//
// THtmlLayoverRevisionParser: the archive's revision date, from the last
// table cell that begins "REV":  <td>REV: 27.01.2017</td>  -> Rev 27.01.2017
//
// THtmlLayoverListeParser: one TLayobj per anchor whose text is a code of
// three characters before a hyphen, named code + Rev as yymmdd + ".html":
//   <a href="javascript:/lay/dus/,1">DUS - Düsseldorf</a>, Rev 27.01.2017
//       -> "DUS170127.html", Path "/lay/dus/"
//   "DUSX - Düsseldorf" -> nothing
//
// THtmlLayoverAnalyzer: the chapters of one stored page into layinfo. An H4
// of class "l1item" names the station, each H4 of class "listlvl2title"
// opens a chapter, and elements of class "para" make its text (one line
// each). Paragraphs before the first chapter are dropped:
//   <h4 class="l1item">DUS Düsseldorf</h4>
//   <h4 class="listlvl2title">Hotel</h4><p class="para">Maritim</p>
//   <h4 class="listlvl2title">Transport</h4><p class="para">Bus</p>
//       -> DUS "Hotel" pos 0 "Maritim", DUS "Transport" pos 1 "Bus"
// The station's rows are replaced as a whole. A page without a station
// heading stores nothing and SaveData gives false. The protocol of what was
// stored goes to "test_<IATA>.txt" in the temporary folder.

#include "core/DateTime.h"
#include "core/RepositoryLayover.h"
#include "online/HTMLParser.h"

#include <memory>
#include <vector>

class TLayobj;

class THtmlLayoverRevisionParser : public THTMLParser {
public:
    using THTMLParser::THTMLParser;
    TDateTime Rev() const { return FRev; }

protected:
    void ParseElement(const TElementInfo& Element) override;
    void ResetData() override;
    bool SaveData() override { return true; }

private:
    TDateTime FRev = 0;
};

class THtmlLayoverListeParser : public THTMLParser {
public:
    using THTMLParser::THTMLParser;
    ~THtmlLayoverListeParser() override;

    TDateTime Rev() const { return FRev; }
    void SetRev(TDateTime v) { FRev = v; }
    const std::vector<std::unique_ptr<TLayobj>>& LayListe() const { return FLayListe; }

protected:
    void ParseElement(const TElementInfo& Element) override;
    void ResetData() override;
    bool SaveData() override { return true; }

private:
    TDateTime FRev = 0;
    std::vector<std::unique_ptr<TLayobj>> FLayListe;
};

class THtmlLayoverAnalyzer : public THTMLParser {
public:
    using THTMLParser::THTMLParser;

    const QString& IATA() const { return FIATA; }
    // Keeps the first three characters, trimmed.
    void SetIATA(const QString& v) { FIATA = v.left(3).trimmed(); }
    const QStringList& Protokoll() const { return FProtokoll; }
    const QList<TRepositoryLayover::TLaySection>& Sections() const { return FSections; }

protected:
    void ParseElement(const TElementInfo& Element) override;
    void ResetData() override;
    bool SaveData() override;

private:
    void SaveItem();

    QString FIATA;
    QStringList FProtokoll;
    QString FChapter;
    QString FSubChapter;
    QString FText;
    int FPos = 0;
    QList<TRepositoryLayover::TLaySection> FSections;
};
