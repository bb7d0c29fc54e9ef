#pragma once
// The skins: Qt style sheets applied to the whole application. Two come
// inside the program ("... (internal)"); every "*.qss" file of the "skins"
// folder below the program folder is one more, named after its file:
//
//   skins/Graphit.qss  ->  "Graphit"
//   Namen()  {"Graphit", "Snow Leopard (internal)", "Standard (internal)", ...}
//
// Applying a skin repaints every window at once; an unknown name changes
// nothing.

#include <QString>
#include <QStringList>

class TSkinManager {
public:
    // Internal and external skin names, sorted.
    static QStringList Namen();
    // The skin applied last; empty before the first.
    static QString Aktuell();
    // False for a name no skin has (or a file that cannot be read).
    static bool Anwenden(const QString& aName);
    // The folder of the external skins.
    static QString Ordner();
};
