#pragma once
// The base of every model object, view model and model list: its properties
// (Q_PROPERTY, change signal Changed) can be bound by name to the properties
// of controls and other objects, and Refresh runs those bindings again.
//
//   class TFlugViewModel : public TViewModelBase {
//       Q_OBJECT
//       Q_PROPERTY(QString Titel READ Titel WRITE SetTitel NOTIFY Changed)
//       ...
//       void SetTitel(const QString& v) { m_titel = v; Refresh(); }
//   };
//
//   vm->BindProperty("Titel", label, "text");        // label shows vm.Titel ...
//   vm->SetTitel("Flugbuch");                        // ... after every Refresh
//   vm->BindPropertyDatetime("Start", label, "text", "hh:nn");
//
// Bindings live in the model's own binding manager and go with the model; a
// binding whose control has gone does nothing. Errors of a binding (a name
// that does not exist, a value that does not fit) raise EBindingError from
// the call that creates or runs it, Refresh included.

#include "core/BindingManager.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

class TAdapterBindSource;
class TBindExpression;
class TObjectBindSourceAdapter;

class TModelBase : public QObject {
    Q_OBJECT
public:
    explicit TModelBase(QObject* parent = nullptr);
    ~TModelBase() override;

    // The single-object adapter over this model, made on the first call.
    TObjectBindSourceAdapter* CreateAdapter();
    TObjectBindSourceAdapter* Adapter() const { return FAdapter.get(); }

    // Refreshes the adapter when there is one, runs every binding that reads
    // this model, then emits Changed.
    void Refresh();

    // One-way binding from this model ("a") into a destination object ("b").
    // Empty expressions stand for "a.<aProperty>" and "b.<aDestProperty>";
    // names of both objects and the binding functions are reachable directly.
    TManagedBinding* BindProperty(const QString& aProperty, const QString& aInputExpr, QObject* aDestObject,
                                  const QString& aDestProperty, const QString& aOutputExpr);
    TManagedBinding* BindProperty(const QString& aProperty, QObject* aDestObject, const QString& aDestProperty);
    // Shows a date-time property with a format: FormatDateTime("hh:nn", AktFlug.Flugzeit).
    TManagedBinding* BindPropertyDatetime(const QString& aProperty, QObject* aDestObject,
                                          const QString& aDestProperty, const QString& aFormat);

    // A two-way binding of a control's property and a property of this model,
    // made inactive; the caller activates and frees it.
    TBindExpression* BindExpression(QObject* aComponent, const QString& aComponentExp, const QString& aProperty);

    // Gives the bind source this model's adapter, activated.
    TAdapterBindSource* BindToAdapterSource(TAdapterBindSource* aAdapterSource);

    // Copies a property of another object into this model whenever that
    // object is notified as changed (GetRefreshfromOthers does so for all).
    TManagedBinding* BindToProperty(QObject* SourceObject, const QString& SourceProperty, const QString& DestProperty);
    void GetRefreshfromOthers();

    // The bindings made through this model.
    TBindingManager& Manager();

Q_SIGNALS:
    // Some property may have changed; the notification of every property.
    void Changed();

private:
    std::unique_ptr<TBindingManager> FManager;   // made on first use
    std::unique_ptr<TObjectBindSourceAdapter> FAdapter;
    QList<QPointer<QObject>> FBindToList;         // not owned
};
