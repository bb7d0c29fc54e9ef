#pragma once
// The small expression language of the data bindings: member paths over named
// objects, text and number literals, "+ - * /", and binding functions.
//
//   a.Titel                              property Titel of the object named "a"
//   AktFlug.Ist.UTCStart                 a path from a member reachable without a name
//   FormatDateTime("hh:nn", a.Start)     a binding function (names ignore case)
//   "Leg " + a.Nummer                    text joined with a number
//
// Names of scope objects, properties and functions are looked up without
// regard to letter case, as the bindings of the program have always been
// written. Properties are Qt properties (Q_PROPERTY); a property holding a
// QObject pointer can be followed further with a dot.

#include "core/QuarnException.h"

#include <QList>
#include <QMetaProperty>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

// A binding expression that cannot be read, a name that is not there, or a
// value that does not fit the property it is written to.
class EBindingError : public EQuarnException {
public:
    explicit EBindingError(QString message) : EQuarnException(std::move(message)) { }
};

// The objects an expression can reach: named ones ("a", "b", or a class name),
// objects whose properties are reachable by their bare names, and the binding
// functions. An expression is evaluated only while all its objects exist.
class TBindingScope {
public:
    TBindingScope& AddName(const QString& name, QObject* object);
    TBindingScope& AddMembers(QObject* object);
    TBindingScope& SetFunctions(bool on);

    QObject* Named(const QString& name) const;   // nullptr when the name is not in the scope
    const QList<QPointer<QObject>>& Members() const { return m_members; }
    bool Functions() const { return m_functions; }

    bool Contains(const QObject* object) const;
    // False once any object of the scope has been destroyed.
    bool IsAlive() const;

private:
    QList<QPair<QString, QPointer<QObject>>> m_names;
    QList<QPointer<QObject>> m_members;
    bool m_functions = false;
};

class TBindingExpression {
public:
    using TFunction = std::function<QVariant(const QVariantList& args)>;

    // Reads the text; an expression that cannot be read raises EBindingError.
    explicit TBindingExpression(const QString& text);
    const QString& Text() const { return m_text; }

    // Raises EBindingError for unknown names and failing functions.
    QVariant Evaluate(const TBindingScope& scope) const;

    // Only for a member path ("b.text"): writes the value into the last member,
    // converted to the member's type. Raises EBindingError when the path does
    // not lead to a writable property or the value does not convert.
    void Assign(const TBindingScope& scope, const QVariant& value) const;
    bool IsMemberPath() const;

    // Makes a function available to every expression; the name ignores case.
    static void RegisterFunction(const QString& name, TFunction function);

    struct Node;

private:
    QString m_text;
    std::shared_ptr<const Node> m_root;
};

// The Qt property of the object with that name, letter case ignored when
// there is no exact match; an invalid property when there is none.
QMetaProperty FindBindableProperty(const QMetaObject* type, const QString& name);

// Writes a property by name, converting the value to its type; raises
// EBindingError when the object has no such writable property or the value
// does not convert.
void WriteBoundProperty(QObject* object, const QString& name, const QVariant& value);
