#pragma once
// The information window "Info": a local page of the program folder in the
// embedded browser (version history "history.html", the how-to pages of the
// export window and of the globe).
//
//   vm.SetFilename("history.html");  vm.ShowIt();
//     file there:  the browser goes to file:///<program folder>/history.html
//     missing:     about:blank, no message
//
//   TBrowserViewmodel::Zeige("infoexport.html", "How to export...", exportForm);
//     the window "BrowserView" with that page, modal over the window given
//
// The window shows the same caption and top line for every page; Title is
// what the caller calls the page.

#include "core/ViewModelBase.h"

#include <QString>
#include <QUrl>

// The browser the view model steers; the window gives its own.
class IWebNavigator {
public:
    virtual ~IWebNavigator() = default;
    virtual void Navigate(const QUrl& url) = 0;
};

class TBrowserViewmodel : public TViewModelBase {
    Q_OBJECT
    Q_PROPERTY(QString Filename READ Filename WRITE SetFilename)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
public:
    explicit TBrowserViewmodel(QObject* parent = nullptr) : TViewModelBase(parent) { }

    const QString& Filename() const { return FFilename; }
    void SetFilename(const QString& v) { FFilename = v; }
    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& v) { FTitle = v; }
    IWebNavigator* iWeb() const { return FiWeb; }
    void SetiWeb(IWebNavigator* v) { FiWeb = v; }

    // The page to show: the file in the program folder, about:blank when
    // there is none (or the name would leave the folder).
    QUrl Ziel() const;
    void ShowIt();

    // Opens the page of the program folder in the registered view
    // "BrowserView", modally over aOwner (a window, or none). A view that
    // cannot be made is reported in a box captioned aTitle.
    static void Zeige(const QString& aFilename, const QString& aTitle, QObject* aOwner = nullptr);

private:
    QString FFilename;
    IWebNavigator* FiWeb = nullptr;
    QString FTitle;
};
