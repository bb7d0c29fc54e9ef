#pragma once
// A browser access for job tests without a browser: pages and files by
// address, written as they stand when a job saves or downloads them. Every
// address asked for is kept. An address it does not know does not load.

#include "online/MyIEParser.h"
#include "online/WebInterface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

class TTestWeb : public IWebInterface {
public:
    QHash<QString, QByteArray> seiten;
    QStringList navigiert, geladen, gespeichert, gezeigt;
    int abgemeldet = 0;
    // Runs after every navigation (a test may stop the run there).
    std::function<void(const QString&)> nachNavigation;

    bool Anmelden() override { return true; }
    void Abmelden() override { ++abgemeldet; }
    bool IsConnected() override { return true; }
    bool Navigate(const QString& aUrl) override
    {
        navigiert << aUrl;
        const bool da = seiten.contains(aUrl);
        m_aktuell = da ? seiten.value(aUrl) : QByteArray();
        if (da && m_onDoc)
            m_onDoc(aUrl);
        if (nachNavigation)
            nachNavigation(aUrl);
        return da;
    }
    bool Download(const QString& aUrl, const QString& aFileName) override
    {
        geladen << aUrl;
        if (!seiten.contains(aUrl))
            return false;
        return Schreibe(aFileName, seiten.value(aUrl));
    }
    std::vector<TElementInfo> WebALL() override
    {
        m_parser.Html = QString::fromUtf8(m_aktuell);
        m_parser.Parse();
        return m_parser.All();
    }
    std::vector<TElementInfo> ParserALL() override { return m_parser.All(); }
    void Parse(const QString&) override {}
    bool SaveHtml(const QString& aFileName, bool) override
    {
        gespeichert << aFileName;
        return !m_aktuell.isEmpty() && Schreibe(aFileName, m_aktuell);
    }
    void StopLoading() override { m_stopped = true; }
    void SetOnParseElement(TNotifyParseElement) override {}
    void LoadFile(const QString& aFilename) override { gezeigt << aFilename; }
    void DoConnected() override {}
    bool GetLoading() const override { return false; }
    void SetLoading(bool) override {}
    bool GetStopped() const override { return m_stopped; }
    void SetStopped(bool aValue) override { m_stopped = aValue; }
    void WaitLoading() override {}
    void SetOnDocLoaded(TNotifyDocLoaded aCallback) override { m_onDoc = std::move(aCallback); }

private:
    static bool Schreibe(const QString& name, const QByteArray& inhalt)
    {
        QDir().mkpath(QFileInfo(name).absolutePath());
        QFile f(name);
        return f.open(QIODevice::WriteOnly) && f.write(inhalt) == inhalt.size();
    }
    QByteArray m_aktuell;
    TMyIEParser m_parser;
    TNotifyDocLoaded m_onDoc;
    bool m_stopped = false;
};
