#include "core/BindingManager.h"

#include <QSet>

namespace {
// Every live participant in the order of creation. The bindings live on the
// user-interface thread, as the objects they bind do.
struct Registry {
    QList<TBindingParticipant*> order;
    QSet<TBindingParticipant*> live;
};

// Never freed: models held in globals may end their bindings after every
// function-local static is gone.
Registry& Participants()
{
    static Registry* registry = new Registry;
    return *registry;
}
}

TBindingParticipant::TBindingParticipant()
{
    Registry& r = Participants();
    r.order.append(this);
    r.live.insert(this);
}

TBindingParticipant::~TBindingParticipant()
{
    Registry& r = Participants();
    r.order.removeOne(this);
    r.live.remove(this);
}

void TBindings::Notify(const QObject* object)
{
    if (!object)
        return;
    // Evaluating may free bindings (a binding that ends a view ends its
    // model's bindings too), so go over a copy and skip what has gone.
    const QList<TBindingParticipant*> snapshot = Participants().order;
    for (TBindingParticipant* p : snapshot) {
        if (!Participants().live.contains(p))
            continue;
        if (p->ReadsFrom(object))
            p->Evaluate();
    }
}

TManagedBinding::TManagedBinding(TBindingScope input, const QString& inputExpression,
                                 TBindingScope output, const QString& outputExpression)
    : m_inputScope(std::move(input))
    , m_outputScope(std::move(output))
    , m_input(inputExpression)
    , m_output(outputExpression)
{
    if (!m_output.IsMemberPath())
        throw EBindingError(QStringLiteral("Bindungsziel \"%1\" ist kein Eigenschaftspfad").arg(outputExpression));
}

bool TManagedBinding::ReadsFrom(const QObject* object) const
{
    return m_inputScope.Contains(object);
}

void TManagedBinding::Evaluate()
{
    if (!m_inputScope.IsAlive() || !m_outputScope.IsAlive())
        return;
    m_output.Assign(m_outputScope, m_input.Evaluate(m_inputScope));
}

TManagedBinding* TBindingManager::AddManaged(TBindingScope input, const QString& inputExpression,
                                             TBindingScope output, const QString& outputExpression)
{
    m_bindings.push_back(std::make_unique<TManagedBinding>(std::move(input), inputExpression,
                                                           std::move(output), outputExpression));
    return m_bindings.back().get();
}

void TBindingManager::Clear()
{
    std::vector<std::unique_ptr<TManagedBinding>> gone;
    gone.swap(m_bindings);
}
