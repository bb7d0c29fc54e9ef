#pragma once
// The crew portal's personal-documents page: documents in folders, each
// with a title, a date and a link, read into TDocLink objects for the
// personal-documents job.
//
//   <ul class="list-group doclist_group">
//     <a class="doclist_link" title="Dienstplan_12/2020" href=".../show/1">
//     <span class="docattrib_meta">03.12.2020</span>
//     <p class="docattrib_meta">Übersicht</p> ...
//   -> Name "Dienstplan_2020_12.pdf", link ".../download/1", DocDate 03.12.2020,
//      Folder "Übersicht"
//
// Name rule: a title is only a file name, so "/", "\\" and every other
// character a file name cannot hold becomes "_". Split at "_" and ".", a
// name of more than three parts has its parts joined by "_" (dots between
// them too) and ends in ".pdf"; when its parts 1 and 2 are a month and a
// four-digit year, the year comes first (a folder's documents then sort by
// date). All its parts are kept, so titles that differ keep different names;
// a name of three parts or fewer stays as it is:
//   "word_12/2020.pdf" -> "word_2020_12.pdf"   "word 12/2020.pdf" -> "word 12_2020.pdf"
//   "a.b.c.pdf" -> "a_b_c.pdf"                  "Handbuch v1.2.pdf" stays
//   "Crew_Info_03/2021.pdf" -> "Crew_Info_03_2021.pdf" (not "Crew_Info_03.pdf":
//   the year is what tells it from "Crew_Info_03/2022")
//
// A page saved as UTF-8 may reach the parser read as Windows-1252 (each
// umlaut as two characters); titles and folders are repaired. A text read
// right stays as it is.

#include "online/HTMLParser.h"

#include "core/DateTime.h"

#include <memory>
#include <vector>

class TDocLink {
public:
    QString Name() const { return fName; }
    void SetName(const QString& v);
    QString Folder;
    QString link;
    TDateTime DocDate = 0;

    // DocDate after the day of the last document check ([MyDocument] LastCheck).
    bool IsNew() const;

private:
    QString fName;
};

// A text that is UTF-8 read as Windows-1252, decoded as UTF-8; any other
// text as it is.
QString RepariereUtf8(const QString& text);

class THTMLParserMyDocuments : public THTMLStatusParser {
public:
    using THTMLStatusParser::THTMLStatusParser;
    ~THTMLParserMyDocuments() override;

    const std::vector<std::unique_ptr<TDocLink>>& MyDocList() const { return aList; }

protected:
    void ResetData() override;
    void ParseElement(const TElementInfo& Element) override;
    bool SaveData() override { return true; }

private:
    void ParseDoclist(TMyIEParser& aSender, const TElementInfo& aElement);
    void Ablegen();

    std::unique_ptr<TDocLink> aDoc;
    std::vector<std::unique_ptr<TDocLink>> aList;
};
