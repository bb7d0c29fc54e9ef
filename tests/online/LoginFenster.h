#pragma once
// A scripted window "OAuth Web-Login" for the tests: while a
// TSkriptLoginFenster lives, the view factory makes this window in place of
// the real one. Each time the authenticator shows it, `skript` plays the crew
// member with the view model (reports page titles, follows the redirect to
// the listener ...); returning from it is closing the window. The addresses
// shown are kept, and whether each window was shown on the program's main
// thread.

#include "core/ViewFactory.h"
#include "online/OAuthLoginViewModel.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>
#include <QThread>

#include <functional>
#include <optional>

class TSkriptLoginFenster {
public:
    std::function<void(TOAuthLoginViewModel& vm)> skript;
    QStringList adressen;
    QList<bool> imHauptThread;

    TSkriptLoginFenster();
    ~TSkriptLoginFenster()
    {
        if (m_vorher)
            RegisterView(*m_vorher, QString::fromLatin1(TOAuthLoginViewModel::cViewName));
        else
            UnregisterView(QString::fromLatin1(TOAuthLoginViewModel::cViewName));
        Aktiv() = nullptr;
    }
    TSkriptLoginFenster(const TSkriptLoginFenster&) = delete;
    TSkriptLoginFenster& operator=(const TSkriptLoginFenster&) = delete;

    static TSkriptLoginFenster*& Aktiv()
    {
        static TSkriptLoginFenster* aktiv = nullptr;
        return aktiv;
    }

private:
    std::optional<TViewClass> m_vorher;
};

class TSkriptLoginView : public QObject, public IMyViewOf<TOAuthLoginViewModel> {
public:
    explicit TSkriptLoginView(QObject* owner = nullptr) : QObject(owner) { }
    ~TSkriptLoginView() override
    {
        if (m_besitzt)
            delete m_vm.data();
    }
    void InitView(TOAuthLoginViewModel* vm, bool besitzt) override
    {
        m_vm = vm;
        m_besitzt = besitzt;
    }
    void Free() override { delete this; }
    void ExecuteModal(const TModalResultProc& fertig = {}) override
    {
        TSkriptLoginFenster* f = TSkriptLoginFenster::Aktiv();
        if (f && m_vm) {
            f->adressen << m_vm->Url();
            f->imHauptThread << (QThread::currentThread() == QCoreApplication::instance()->thread());
            if (f->skript)
                f->skript(*m_vm);
        }
        if (fertig)
            fertig(0);
    }

private:
    QPointer<TOAuthLoginViewModel> m_vm;
    bool m_besitzt = false;
};

inline TSkriptLoginFenster::TSkriptLoginFenster()
{
    const QString name = QString::fromLatin1(TOAuthLoginViewModel::cViewName);
    if (const TViewClass* c = FindViewClass(name))
        m_vorher = *c;
    RegisterView<TSkriptLoginView>(name);
    Aktiv() = this;
}
