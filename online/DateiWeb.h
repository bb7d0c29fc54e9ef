#pragma once
// The access a page parser makes for itself when it has no browser: saved
// page files are walked with gumbo alone; there is nothing to navigate,
// download or save, and every such request fails at once.

#include "online/MyIEParser.h"
#include "online/WebInterface.h"

class TDateiWeb : public IWebInterface {
public:
    TDateiWeb();

    bool Anmelden() override { return false; }
    void Abmelden() override {}
    bool IsConnected() override { return false; }
    bool Navigate(const QString&) override { return false; }
    bool Download(const QString&, const QString&) override { return false; }
    std::vector<TElementInfo> WebALL() override { return FParser.All(); }
    std::vector<TElementInfo> ParserALL() override { return FParser.All(); }
    // A file name walks that file; an empty one walks nothing (no document
    // is loaded).
    void Parse(const QString& aFileName) override;
    bool SaveHtml(const QString&, bool) override { return false; }
    void StopLoading() override { FStopped = true; }
    void SetOnParseElement(TNotifyParseElement aCallback) override { FOnParseElement = std::move(aCallback); }
    void LoadFile(const QString&) override {}
    void DoConnected() override {}
    bool GetLoading() const override { return false; }
    void SetLoading(bool) override {}
    bool GetStopped() const override { return FStopped; }
    void SetStopped(bool aValue) override { FStopped = aValue; }
    void WaitLoading() override {}
    void SetOnDocLoaded(TNotifyDocLoaded) override {}

private:
    TMyIEParser FParser;
    TNotifyParseElement FOnParseElement;
    bool FStopped = false;
};
