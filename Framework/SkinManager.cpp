#include "Framework/SkinManager.h"

#include "core/Pfade.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace {

QString& AktuellerName()
{
    static QString name;
    return name;
}

// The sheet the skin manager set last.
QString& AktuellesSheet()
{
    static QString sheet;
    return sheet;
}

struct TInternerSkin {
    const char* Name;
    const char* Sheet;
};

// The default look: light grey panels, white fields, blue selection. A
// chosen button (a checked tool button: the export's target) stands in the
// selection's colours, as in every skin of the folder. A skin that colours
// the text of every widget greys it again where a control does nothing.
const TInternerSkin InterneSkins[] = {
    {"Snow Leopard (internal)",
     "QWidget { background-color: #e8e8e8; color: #1e1e1e; }\n"
     "QLineEdit, QComboBox, QDateEdit, QTimeEdit, QSpinBox, QListView, QTableView, QTreeView, QTextEdit {"
     " background-color: #ffffff; color: #000000; selection-background-color: #3066c8; selection-color: #ffffff; }\n"
     "QWidget:disabled { color: #8e8e8e; }\n"
     "QHeaderView::section { background-color: #dcdcdc; color: #1e1e1e; }\n"
     "QToolButton { border: 1px solid #a8a8a8; padding: 3px 6px; }\n"
     "QToolButton:checked { background-color: #3066c8; color: #ffffff; border-color: #1d4a94; }\n"},
    // Qt's own look, with a selection and a chosen button that read.
    {"Standard (internal)",
     "* { selection-background-color: #2a6ab0; selection-color: #ffffff; }\n"
     "QToolButton:checked { background-color: #2a6ab0; color: #ffffff; border: 1px solid #1d4a7c; }\n"},
};

}   // namespace

TSkinMelder& TSkinMelder::Instanz()
{
    static TSkinMelder melder;
    return melder;
}

QString TSkinManager::Ordner()
{
    return QDir(Pfade().Programm).filePath(QStringLiteral("skins"));
}

QStringList TSkinManager::Namen()
{
    QStringList namen;
    for (const TInternerSkin& s : InterneSkins)
        namen << QString::fromLatin1(s.Name);
    const QDir dir(Ordner());
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.qss")}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        namen << f.completeBaseName();
    namen.sort(Qt::CaseInsensitive);
    return namen;
}

QString TSkinManager::Aktuell()
{
    const auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app && app->styleSheet() != AktuellesSheet())
        return QString();
    return AktuellerName();
}

QString TSkinManager::AnwendenOderStandard(const QString& aName)
{
    if (!aName.isEmpty() && Anwenden(aName))
        return aName;
    Anwenden(Standard());
    return Standard();
}

bool TSkinManager::Anwenden(const QString& aName)
{
    QString sheet;
    bool gefunden = false;
    for (const TInternerSkin& s : InterneSkins) {
        if (aName == QString::fromLatin1(s.Name)) {
            sheet = QString::fromLatin1(s.Sheet);
            gefunden = true;
        }
    }
    if (!gefunden) {
        // Only a plain name: a skin never comes from outside its folder.
        if (aName.isEmpty() || aName.contains(QLatin1Char('/')) || aName.contains(QLatin1Char('\\')))
            return false;
        QFile f(QDir(Ordner()).filePath(aName + QStringLiteral(".qss")));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        sheet = QString::fromUtf8(f.readAll());
    }
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        app->setStyleSheet(sheet);
        // Qt hands the sheet back as it was given.
        AktuellesSheet() = app->styleSheet();
    } else {
        AktuellesSheet() = sheet;
    }
    AktuellerName() = aName;
    Q_EMIT TSkinMelder::Instanz().Angewendet(aName);
    return true;
}
