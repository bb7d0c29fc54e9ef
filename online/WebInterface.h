#pragma once
// What page jobs and page parsers see of a browser access: navigate and
// wait, download, save the loaded page, and hand the elements of a page
// (loaded or saved) to a parser. The one behind the online window drives
// the embedded browser (online/Web/IEWebBase.h); a parser made without one
// reads saved files only (TDateiWeb).
//
// Held through std::shared_ptr: an access a parser made for itself lives as
// long as the parser.

#include "online/ElementInfo.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

using TNotifyParseElement = std::function<void(const TElementInfo& aElementInfo)>;
using TNotifyDocLoaded = std::function<void(const QString& aUrl)>;

class IWebInterface {
public:
    virtual ~IWebInterface() = default;

    virtual bool Anmelden() = 0;
    virtual void Abmelden() = 0;
    virtual bool IsConnected() = 0;
    // Loads a page and waits; true when the requested page arrived.
    virtual bool Navigate(const QString& aUrl) = 0;
    // Downloads a file to aFileName and waits; false when no new file came
    // (an existing aFileName then stays as it was).
    virtual bool Download(const QString& aUrl, const QString& aFileName) = 0;
    // The elements of the loaded document, else of the last parsed one.
    virtual std::vector<TElementInfo> WebALL() = 0;
    virtual std::vector<TElementInfo> ParserALL() = 0;
    // Hands every element of a saved file (or, for an empty name, of the
    // loaded document) to the OnParseElement callback before it returns.
    virtual void Parse(const QString& aFileName) = 0;
    virtual bool SaveHtml(const QString& aFileName, bool aAll) = 0;
    virtual void StopLoading() = 0;
    virtual void SetOnParseElement(TNotifyParseElement aCallback) = 0;
    virtual void LoadFile(const QString& aFilename) = 0;
    virtual void DoConnected() = 0;
    virtual bool GetLoading() const = 0;
    virtual void SetLoading(bool aValue) = 0;
    virtual bool GetStopped() const = 0;
    virtual void SetStopped(bool aValue) = 0;
    virtual void WaitLoading() = 0;
    virtual void SetOnDocLoaded(TNotifyDocLoaded aCallback) = 0;
    // Why the last page did not load, in German (no connection, the server's
    // answer, time-out); empty when it loaded or the access cannot tell.
    virtual QString LadeFehler() const { return QString(); }
};
