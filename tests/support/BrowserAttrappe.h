#pragma once
// A stand-in for the browser window "BrowserView": registered in its place
// while it lives, it notes every page a view model asks to be shown instead
// of showing it.
//
//   TBrowserAttrappe::Eintragen attrappe;
//   form->HowToButton()->click();
//   attrappe.Seiten().at(0).Ziel   // file:///<program folder>/infoexport.html

#include "core/BrowserViewmodel.h"
#include "core/MyView.h"
#include "core/ViewFactory.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <vector>

class TBrowserAttrappe : public QObject, public IMyViewOf<TBrowserViewmodel> {
public:
    struct Seite {
        QString Datei;
        QString Titel;
        QUrl Ziel;
        QObject* Owner = nullptr;
    };
    static std::vector<Seite>& Seiten()
    {
        static std::vector<Seite> seiten;
        return seiten;
    }

    // Registers the stand-in under "BrowserView" and removes it again.
    class Eintragen {
    public:
        Eintragen()
        {
            Seiten().clear();
            RegisterView<TBrowserAttrappe>(QStringLiteral("BrowserView"));
        }
        ~Eintragen()
        {
            UnregisterView(QStringLiteral("BrowserView"));
            Seiten().clear();
        }
        Eintragen(const Eintragen&) = delete;
        Eintragen& operator=(const Eintragen&) = delete;
        const std::vector<Seite>& Geoeffnet() const { return Seiten(); }
    };

    explicit TBrowserAttrappe(QObject* owner) : QObject(owner), m_owner(owner) { }

    void ExecuteModal(const TModalResultProc& resultProc = {}) override
    {
        if (m_vm)
            Seiten().push_back({m_vm->Filename(), m_vm->Title(), m_vm->Ziel(), m_owner});
        if (resultProc)
            resultProc(1);
    }
    void InitView(TBrowserViewmodel* viewModel, bool ownsViewModel) override
    {
        m_vm = viewModel;
        if (ownsViewModel && viewModel)
            viewModel->setParent(this);
    }
    void Free() override { delete this; }

private:
    QObject* m_owner = nullptr;
    QPointer<TBrowserViewmodel> m_vm;
};
