#pragma once
// A page job for the job tests: its two addresses as given, the page saved
// as "probe.htm" in the temp folder, and read as good when it holds `marke`.

#include "core/Pfade.h"
#include "online/ScanToDo.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

class TProbeScan : public TScanToDo {
public:
    TProbeScan(QString a, QString b, QByteArray marke)
        : FMarke(std::move(marke))
    {
        FTyp = 120;
        Fhtmltext = std::move(a);
        htmlalternate = std::move(b);
        FFileName = QDir(Pfade().Temp).filePath(QStringLiteral("probe.htm"));
    }
    bool Analyse(IWebInterface*) override
    {
        QFile f(FFileName);
        return f.open(QIODevice::ReadOnly) && f.readAll().contains(FMarke);
    }

private:
    QByteArray FMarke;
};
