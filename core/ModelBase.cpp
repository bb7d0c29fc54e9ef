/*
 * Gives each model a binding manager and a single-object adapter, both made on first use. The Bind
 * methods build name scopes and expressions and hand them to that manager. Refresh refreshes the
 * adapter, notifies every binding that reads this model, then emits Changed.
 */
#include "core/ModelBase.h"

#include "core/BindExpression.h"
#include "core/BindSourceAdapter.h"

TModelBase::TModelBase(QObject* parent) : QObject(parent) { }

TModelBase::~TModelBase()
{
    // The bindings first: they point at controls that may outlive the model
    // by a moment, and must never run again.
    if (FManager)
        FManager->Clear();
    // FManager is reset before FAdapter.
    FManager.reset();
    FAdapter.reset();
}

TBindingManager& TModelBase::Manager()
{
    // This is made on the first call, so a model without bindings never creates a manager.
    if (!FManager)
        FManager = std::make_unique<TBindingManager>();
    return *FManager;
}

TObjectBindSourceAdapter* TModelBase::CreateAdapter()
{
    if (!FAdapter)
        FAdapter = std::make_unique<TObjectBindSourceAdapter>(nullptr, this);
    return FAdapter.get();
}

void TModelBase::Refresh()
{
    // A binding may end the view and with it this model (a window that a
    // written value closes); nothing of it may be touched then.
    const QPointer<TModelBase> self(this);
    if (FAdapter)
        FAdapter->Refresh();
    TBindings::Notify(this);
    if (self)
        Q_EMIT Changed();
}

TManagedBinding* TModelBase::BindProperty(const QString& aProperty, const QString& aInputExpr, QObject* aDestObject,
                                          const QString& aDestProperty, const QString& aOutputExpr)
{
    // "a" is this model and "b" the destination. Members of both objects and the binding functions
    // can also be reached without a prefix.
    TBindingScope input;
    input.AddName(QStringLiteral("a"), this).AddName(QStringLiteral("b"), aDestObject);
    input.AddMembers(this).AddMembers(aDestObject).SetFunctions(true);
    // The output scope is a copy of the input scope, so both expressions resolve the same names.
    TBindingScope output = input;
    // aProperty "Titel" with aDestProperty "text" gives "a.Titel" into "b.text".
    const QString in = aInputExpr.isEmpty() ? QStringLiteral("a.") + aProperty : aInputExpr;
    const QString out = aOutputExpr.isEmpty() ? QStringLiteral("b.") + aDestProperty : aOutputExpr;
    return Manager().AddManaged(std::move(input), in, std::move(output), out);
}

TManagedBinding* TModelBase::BindProperty(const QString& aProperty, QObject* aDestObject, const QString& aDestProperty)
{
    return BindProperty(aProperty, QString(), aDestObject, aDestProperty, QString());
}

TManagedBinding* TModelBase::BindPropertyDatetime(const QString& aProperty, QObject* aDestObject,
                                                  const QString& aDestProperty, const QString& aFormat)
{
    // aProperty "Start" with aFormat "hh:nn" gives FormatDateTime("hh:nn", Start); Start resolves
    // through the model's members in the input scope.
    const QString expr = QStringLiteral("FormatDateTime(\"") + aFormat + QStringLiteral("\", ") + aProperty
        + QLatin1Char(')');
    return BindProperty(aProperty, expr, aDestObject, aDestProperty, QString());
}

TBindExpression* TModelBase::BindExpression(QObject* aComponent, const QString& aComponentExp, const QString& aProperty)
{
    // The expression has no parent; the caller owns it.
    auto* e = new TBindExpression(nullptr);
    e->SetControlComponent(aComponent);
    e->SetControlExpression(aComponentExp);
    e->SetSourceComponent(this);
    e->SetSourceExpression(aProperty);
    e->SetDirection(TBindExpression::TDirection::Bidirectional);
    return e;
}

TAdapterBindSource* TModelBase::BindToAdapterSource(TAdapterBindSource* aAdapterSource)
{
    // CreateAdapter makes the adapter when needed, so FAdapter is set on the next line.
    aAdapterSource->SetAdapter(CreateAdapter());
    FAdapter->SetActive(true);
    return aAdapterSource;
}

TManagedBinding* TModelBase::BindToProperty(QObject* SourceObject, const QString& SourceProperty,
                                            const QString& DestProperty)
{
    // The output scope names this model by its class name, so a TFlugViewModel is written as
    // "TFlugViewModel.<DestProperty>".
    const QString className = QString::fromLatin1(metaObject()->className());
    TBindingScope input;
    input.AddName(QStringLiteral("a"), SourceObject).SetFunctions(true);
    TBindingScope output;
    output.AddName(className, this);
    TManagedBinding* binding = Manager().AddManaged(std::move(input), QStringLiteral("a.") + SourceProperty,
                                                    std::move(output), className + QLatin1Char('.') + DestProperty);
    // The source is kept as a QPointer, so GetRefreshfromOthers skips sources that are gone.
    FBindToList.append(QPointer<QObject>(SourceObject));
    return binding;
}

void TModelBase::GetRefreshfromOthers()
{
    // The loop runs over a copy, so the list can change while sources are notified.
    const QList<QPointer<QObject>> sources = FBindToList;
    for (const auto& source : sources) {
        if (source)
            TBindings::Notify(source.data());
    }
}
