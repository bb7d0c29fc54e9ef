#pragma once
// The window "Info" (view "BrowserView"): a top line, the embedded browser
// and a close button kept centred below it.

#include "Framework/MyFormView.h"
#include "core/BrowserViewmodel.h"

class QPushButton;
class QWebEngineView;

class TBrowserForm : public TMyFormView<TBrowserViewmodel>, public IWebNavigator {
    Q_OBJECT
public:
    explicit TBrowserForm(QObject* owner = nullptr);

    void Navigate(const QUrl& url) override;
    QUrl Seite() const { return FSeite; }

protected:
    void SetupView() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWebEngineView* EmbeddedWB1 = nullptr;
    QPushButton* sButton1 = nullptr;
    QUrl FSeite;
};
