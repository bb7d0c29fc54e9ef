#pragma once
// The skins: Qt style sheets applied to the whole application. Two come
// inside the program ("... (internal)"); every "*.qss" file of the "skins"
// folder below the program folder is one more, named after its file:
//
//   skins/Graphit.qss  ->  "Graphit"
//   Namen()  {"Graphit", "Snow Leopard (internal)", "Standard (internal)", ...}
//
// Applying a skin repaints every window at once; an unknown name changes
// nothing. The program's look without a skin chosen is the default skin
// ("Snow Leopard (internal)"), from the first start on.

#include <QString>
#include <QStringList>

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
    // False for a name no skin has (or a file that cannot be read).
    static bool Anwenden(const QString& aName);
    // The folder of the external skins.
    static QString Ordner();
};
