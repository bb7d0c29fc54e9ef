/*
 * Keeps view classes in one map keyed by the case-folded name, with the name as registered stored
 * beside the class for listing. The register functions check the class's interface flag before
 * storing. Lookup turns a miss into the form or the frame error.
 */
#include "core/ViewFactory.h"

#include <QMap>

namespace {
struct Entry {
    QString name;   // as registered
    TViewClass cls;
};

// Filled while the program starts (static initialisation of the view units),
// so it is made on first use and never freed: views may still be looked up
// while other statics go at program end.
QMap<QString, Entry>& Registry()
{
    static auto* registry = new QMap<QString, Entry>;
    return *registry;
}

QString Key(const QString& name)
{
    return name.toCaseFolded();
}

void Store(const TViewClass& aClass, const QString& aName)
{
    // Insert replaces any entry with the same folded key, and the stored spelling becomes the
    // newer one.
    Registry().insert(Key(aName), Entry{aName, aClass});
}
}

void RegisterView(const TViewClass& aClass, const QString& aName)
{
    // The check comes before Store, so a rejected class leaves the registry unchanged.
    if (!aClass.IsView)
        throw EViewInterfaceMissing(QStringLiteral("View class %1 must implement the IMyView interface").arg(aClass.ClassName));
    Store(aClass, aName);
}

void RegisterFrameView(const TViewClass& aClass, const QString& aName)
{
    if (!aClass.IsFrameView)
        throw EViewInterfaceMissing(
            QStringLiteral("View class %1 must implement the IMyFrameView interface").arg(aClass.ClassName));
    Store(aClass, aName);
}

const TViewClass* FindViewClass(const QString& aName)
{
    const auto it = Registry().constFind(Key(aName));
    // The pointer refers into the registry itself; Lookup copies the class out of it.
    return it == Registry().constEnd() ? nullptr : &it->cls;
}

void UnregisterView(const QString& aName)
{
    Registry().remove(Key(aName));
}

QStringList RegisteredViewNames()
{
    QStringList names;
    // Names come in the order of their folded keys, not in the order of registration.
    for (const Entry& e : std::as_const(Registry()))
        names << e.name;
    return names;
}

TViewClass ViewFactoryDetail::Lookup(const QString& aName, bool frame)
{
    if (const TViewClass* cls = FindViewClass(aName))
        return *cls;
    if (frame)
        throw EViewNotRegistered(QStringLiteral("Cannot create Frame. View \"%1\" is not registered.").arg(aName));
    throw EViewNotRegistered(QStringLiteral("Cannot create view. View \"%1\" is not registered.").arg(aName));
}

void ViewFactoryDetail::CastFailed(const QString& aName, const TViewClass& cls, const char* viewModelType)
{
    throw EViewCastError(QStringLiteral("View \"%1\" (%2) zeigt kein View-Model der Art %3")
                             .arg(aName, cls.ClassName, QString::fromLatin1(viewModelType)));
}
