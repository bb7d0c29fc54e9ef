#pragma once
// Jobs for the job tests: their two addresses as given, what they load saved
// under a fixed name in the temp folder, and read as good when it holds
// `marke`. TProbeScan saves a page ("probe.htm"), TProbeDownload a file
// ("probe.pdf").

#include "core/Pfade.h"
#include "online/DownloadToDo.h"
#include "online/ScanToDo.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

template <typename TJob>
class TProbeJob : public TJob {
public:
    TProbeJob(int typ, const char* datei, QString a, QString b, QByteArray marke)
        : FMarke(std::move(marke))
    {
        this->FTyp = typ;
        this->Fhtmltext = std::move(a);
        this->htmlalternate = std::move(b);
        this->FFileName = QDir(Pfade().Temp).filePath(QString::fromLatin1(datei));
    }
    bool Analyse(IWebInterface*) override
    {
        QFile f(this->FFileName);
        return f.open(QIODevice::ReadOnly) && f.readAll().contains(FMarke);
    }

private:
    QByteArray FMarke;
};

class TProbeScan : public TProbeJob<TScanToDo> {
public:
    TProbeScan(QString a, QString b, QByteArray marke)
        : TProbeJob(120, "probe.htm", std::move(a), std::move(b), std::move(marke))
    {
    }
};

class TProbeDownload : public TProbeJob<TDownloadToDo> {
public:
    TProbeDownload(QString a, QString b, QByteArray marke)
        : TProbeJob(121, "probe.pdf", std::move(a), std::move(b), std::move(marke))
    {
    }
};
