#pragma once
// Jobs that fetch a file rather than a page: the browser downloads the
// address (with its cookies) into a file below the program folder, which is
// then read. A second address, one day off, is tried when the first does
// not download or its file gives nothing.
//
//   TCrewToDo(LH400 on 05.01.2020): <base>/imask/document/?FCode=BDEC&FDes=LH400
//     &FDate=05JAN20&Complete=0&PDF=1<suffix>, then FDate=04JAN20
//     -> Crew/Crew200105_LH400_FRA.pdf

#include "online/ToDoItem.h"

class TDownloadToDo : public TToDoItem {
public:
    bool Execute(IWebInterface* web) override;
    virtual void Download(IWebInterface* web);
};

// The crew list of a leg as a PDF: kind 121, or 124 for a simulator or training leg.
class TCrewToDo : public TDownloadToDo {
public:
    TCrewToDo();
    QString GetFileName() const override;
    QString SubCreateHtml(TDateTime date) override;
    bool Analyse(IWebInterface* web) override;
    // A page instead of the PDF (a captcha) is shown to the crew member: true then.
    bool CheckCaptcha(IWebInterface* web, const QString& datei);
    static bool CheckOk(const TFlugbuchitem* leg);
};
