#pragma once
// Managed one-way bindings and the change notification that drives them.
//
//   TBindingManager manager;                       // one per model
//   manager.AddManaged(in, "a.Titel", out, "b.text");
//   TBindings::Notify(model);                      // every binding reading the model runs again
//
// A binding runs only when it is told that an object of its input changed;
// creating it evaluates nothing. It writes into its output only while every
// object it reaches still exists, so a binding that outlives a control or a
// model does nothing instead of touching freed memory.

#include "core/BindingExpression.h"

#include <QList>

#include <memory>

// Anything that takes part in the change notification.
class TBindingParticipant {
public:
    TBindingParticipant();
    virtual ~TBindingParticipant();
    TBindingParticipant(const TBindingParticipant&) = delete;
    TBindingParticipant& operator=(const TBindingParticipant&) = delete;

    virtual bool ReadsFrom(const QObject* object) const = 0;
    // Raises EBindingError when the expression does not fit the objects.
    virtual void Evaluate() = 0;
};

class TManagedBinding : public TBindingParticipant {
public:
    // Reads both expressions at once (EBindingError for one that cannot be read).
    TManagedBinding(TBindingScope input, const QString& inputExpression,
                    TBindingScope output, const QString& outputExpression);

    const QString& InputExpression() const { return m_input.Text(); }
    const QString& OutputExpression() const { return m_output.Text(); }
    const TBindingScope& InputScope() const { return m_inputScope; }

    bool ReadsFrom(const QObject* object) const override;
    void Evaluate() override;

private:
    TBindingScope m_inputScope;
    TBindingScope m_outputScope;
    TBindingExpression m_input;
    TBindingExpression m_output;
};

class TBindingManager {
public:
    TBindingManager() = default;
    ~TBindingManager() { Clear(); }
    TBindingManager(const TBindingManager&) = delete;
    TBindingManager& operator=(const TBindingManager&) = delete;

    // The binding belongs to the manager.
    TManagedBinding* AddManaged(TBindingScope input, const QString& inputExpression,
                                TBindingScope output, const QString& outputExpression);
    void Clear();
    int Count() const { return int(m_bindings.size()); }
    TManagedBinding* Binding(int index) const { return m_bindings.at(index).get(); }

private:
    std::vector<std::unique_ptr<TManagedBinding>> m_bindings;
};

namespace TBindings {
// Runs every binding whose input reads the object, in the order they were
// made. A binding freed by an earlier one on the way is skipped. Errors pass
// to the caller.
void Notify(const QObject* object);
}
