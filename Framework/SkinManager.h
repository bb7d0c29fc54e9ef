#pragma once
// The skins: Qt style sheets applied to the whole application. Two come
// inside the program ("... (internal)"); every "*.qss" file of the "skins"
// folder below the program folder is one more, named after its file:
//
//   skins/Graphit.qss  ->  "Graphit"
//   Namen()  {"Graphit", "Snow Leopard (internal)", "Standard (internal)", ...}
//
// Applying a skin repaints every window at once and tells the open views
// (TSkinMelder); an unknown name changes nothing. The program's look without a skin chosen is the default skin
// ("Snow Leopard (internal)"), from the first start on.

#include <QObject>
#include <QString>
#include <QStringList>

// Tells the open views that a skin was applied: a view that keeps colours of
// the skin (a grid's rows, a list's items) takes the new ones at once.
//
//   connect(&TSkinMelder::Instanz(), &TSkinMelder::Angewendet, this, &TMyView::Umfaerben);
class TSkinMelder : public QObject {
    Q_OBJECT
public:
    static TSkinMelder& Instanz();

Q_SIGNALS:
    // After the skin's sheet is on every widget.
    void Angewendet(const QString& aName);
};

class TSkinManager {
public:
    // Internal and external skin names, sorted.
    static QStringList Namen();
    // The skin applied last; empty before the first, and once the
    // application's style sheet was changed past the skin manager.
    static QString Aktuell();
    // The skin the program shows when none is chosen.
    static QString Standard() { return QStringLiteral("Snow Leopard (internal)"); }
    // The skin of that name, else (no name, or one no skin has) the default
    // one; the name of the skin applied.
    static QString AnwendenOderStandard(const QString& aName);
    // False for a name no skin has (or a file that cannot be read). The open
    // views hear of an applied skin through TSkinMelder.
    static bool Anwenden(const QString& aName);
    // The folder of the external skins.
    static QString Ordner();
};
