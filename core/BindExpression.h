#pragma once
// A two-way binding between a property of a control and a property of a
// source object (a model), by name:
//
//   TBindExpression* e = model->BindExpression(lineEdit, "text", "Name");
//   e->SetActive(true);     // the control shows model.Name
//   // typing into the line edit writes model.Name;
//   // model->Refresh() writes model.Name into the line edit again
//
// The control side is heard through the notification signal of its property
// (QLineEdit's text has one); without one, EvaluateParse carries the value
// over. It is made inactive; activating and freeing it are the caller's
// business.

#include "core/BindingManager.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

class TBindExpression : public QObject, public TBindingParticipant {
    Q_OBJECT
public:
    enum class TDirection { SourceToControl, ControlToSource, Bidirectional };

    explicit TBindExpression(QObject* parent = nullptr);
    ~TBindExpression() override;

    void SetControlComponent(QObject* control);
    void SetControlExpression(const QString& expression);   // a member path of the control
    void SetSourceComponent(QObject* source);
    void SetSourceExpression(const QString& expression);    // a member path of the source
    void SetDirection(TDirection direction) { m_direction = direction; }
    TDirection Direction() const { return m_direction; }

    bool Active() const { return m_active; }
    // Activating shows the source value in the control at once (when the
    // direction reaches the control) and starts listening to the control.
    // Raises EBindingError for expressions that do not fit the objects.
    void SetActive(bool active);

    // Source to control, and control to source. Raise EBindingError.
    void EvaluateFormat();
    void EvaluateParse();

    bool ReadsFrom(const QObject* object) const override;
    void Evaluate() override;

private Q_SLOTS:
    void ControlChanged();

private:
    void Listen(bool on);
    TBindingScope ControlScope() const;
    TBindingScope SourceScope() const;

    QPointer<QObject> m_control;
    QPointer<QObject> m_source;
    QString m_controlExpression;
    QString m_sourceExpression;
    TDirection m_direction = TDirection::Bidirectional;
    bool m_active = false;
    bool m_busy = false;
    QMetaObject::Connection m_connection;
};
