/*
 * Carries a value between a control's property and a member path of a source object, both given as
 * binding expressions, in whichever direction m_direction allows. SetActive parses both
 * expressions, connects the control property's notify signal to ControlChanged, and for directions
 * that reach the control runs EvaluateFormat at once. Evaluate, called through the participant
 * interface, repeats that source-to-control transfer. Each transfer parses its expressions again,
 * evaluates one side in its scope and assigns the result through the other. m_busy is set
 * meanwhile, so ControlChanged and ReadsFrom ignore the echo of the write.
 */
#include "core/BindExpression.h"

#include <QLoggingCategory>
#include <QMetaMethod>

namespace {
Q_LOGGING_CATEGORY(lcBindExpression, "quarn.binding", QtWarningMsg)
}

namespace {
// Sets a flag for the time of one transfer, so that the echo of a write
// (the control's signal, the model's Refresh) does not start another one.
class BusyGuard {
public:
    explicit BusyGuard(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~BusyGuard() { m_flag = m_old; }

private:
    bool& m_flag;
    bool m_old;
};
}

TBindExpression::TBindExpression(QObject* parent) : QObject(parent) { }

TBindExpression::~TBindExpression()
{
    // Drops the connection to the control's notify signal before the object goes.
    Listen(false);
}

void TBindExpression::SetControlComponent(QObject* control)
{
    m_control = control;
}

void TBindExpression::SetControlExpression(const QString& expression)
{
    m_controlExpression = expression;
}

void TBindExpression::SetSourceComponent(QObject* source)
{
    m_source = source;
}

void TBindExpression::SetSourceExpression(const QString& expression)
{
    m_sourceExpression = expression;
}

TBindingScope TBindExpression::ControlScope() const
{
    TBindingScope scope;
    // No functions on this side, so a call in the control expression fails as an unknown function.
    scope.AddMembers(m_control.data());
    return scope;
}

TBindingScope TBindExpression::SourceScope() const
{
    TBindingScope scope;
    // The source side may call the registered functions, such as ToStr or FormatDateTime.
    scope.AddMembers(m_source.data()).SetFunctions(true);
    return scope;
}

void TBindExpression::SetActive(bool active)
{
    if (active == m_active)
        return;
    if (active) {
        // Read both expressions first, so that a bad one leaves it inactive.
        const TBindingExpression control(m_controlExpression);
        const TBindingExpression source(m_sourceExpression);
        // Parsing throws EBindingError on bad syntax before any state changes. The control side
        // must be a plain path because EvaluateParse assigns through it.
        if (!control.IsMemberPath())
            throw EBindingError(QStringLiteral("Bindungsziel \"%1\" ist kein Eigenschaftspfad").arg(m_controlExpression));
        m_active = true;
        Listen(true);
        // ControlToSource never shows the source value. For the other directions, a failing first
        // transfer undoes listening and the active flag before the error is rethrown.
        if (m_direction != TDirection::ControlToSource) {
            try {
                EvaluateFormat();
            } catch (...) {
                Listen(false);
                m_active = false;
                throw;
            }
        }
    } else {
        Listen(false);
        m_active = false;
    }
}

void TBindExpression::Listen(bool on)
{
    QObject::disconnect(m_connection);
    m_connection = {};
    // Every call drops the old connection first, so Listen(false) only disconnects.
    // SourceToControl needs no signal at all.
    if (!on || !m_control || m_direction == TDirection::SourceToControl)
        return;
    // Only a property of the control itself has a signal to listen to.
    if (m_controlExpression.contains(QLatin1Char('.')))
        return;
    // The lookup ignores case, so the expression Text finds the property text.
    const QMetaProperty p = FindBindableProperty(m_control->metaObject(), m_controlExpression.trimmed());
    if (!p.isValid() || !p.hasNotifySignal())
        return;
    // The slot is found by signature because connecting a QMetaMethod signal needs a QMetaMethod
    // slot.
    const QMetaMethod slot = staticMetaObject.method(staticMetaObject.indexOfSlot("ControlChanged()"));
    m_connection = QObject::connect(m_control.data(), p.notifySignal(), this, slot);
}

void TBindExpression::EvaluateFormat()
{
    if (!m_control || !m_source)
        return;
    BusyGuard busy(m_busy);
    const QVariant value = TBindingExpression(m_sourceExpression).Evaluate(SourceScope());
    TBindingExpression(m_controlExpression).Assign(ControlScope(), value);
}

void TBindExpression::EvaluateParse()
{
    if (!m_control || !m_source)
        return;
    BusyGuard busy(m_busy);
    const QVariant value = TBindingExpression(m_controlExpression).Evaluate(ControlScope());
    TBindingExpression(m_sourceExpression).Assign(SourceScope(), value);
}

bool TBindExpression::ReadsFrom(const QObject* object) const
{
    // False while m_busy, so the binding does not report itself as a reader of its own write.
    return m_active && !m_busy && object && object == m_source.data()
        && m_direction != TDirection::ControlToSource;
}

void TBindExpression::Evaluate()
{
    EvaluateFormat();
}

void TBindExpression::ControlChanged()
{
    if (m_busy || !m_active)
        return;
    // Called from the control's signal: an error must end here.
    try {
        EvaluateParse();
    } catch (const std::exception& e) {
        qCWarning(lcBindExpression) << "Bindung" << m_sourceExpression << ":" << e.what();
    } catch (...) {
        qCWarning(lcBindExpression) << "Bindung" << m_sourceExpression << ": unbekannter Fehler";
    }
}
