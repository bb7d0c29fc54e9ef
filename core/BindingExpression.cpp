/*
 * Parses small binding expressions into a tree and evaluates or assigns them against a scope of
 * objects. A scope lists named objects, member objects whose properties can be used as bare names,
 * and whether function calls are allowed. The Parser builds Node trees by precedence: sum, then
 * product, then unary minus, then primary. The Evaluator walks the tree, resolving a path's head
 * in the scope and each further member as a property of the previous object; property lookup
 * ignores case throughout. Assign resolves every member of a path but the last and writes the last
 * through WriteBoundProperty, which converts the value to the property type.
 */
#include "core/BindingExpression.h"

#include "core/DateTime.h"
#include "core/FormatSettings.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMetaObject>
#include <QTime>

#include <climits>

// ---------------------------------------------------------------- scope

TBindingScope& TBindingScope::AddName(const QString& name, QObject* object)
{
    // Named matches names without regard to case and returns the first entry, so a later duplicate
    // is shadowed.
    m_names.append({name, QPointer<QObject>(object)});
    return *this;
}

TBindingScope& TBindingScope::AddMembers(QObject* object)
{
    // Because a QPointer is kept, later lookups can skip or detect objects destroyed after the
    // scope was built.
    m_members.append(QPointer<QObject>(object));
    return *this;
}

TBindingScope& TBindingScope::SetFunctions(bool on)
{
    m_functions = on;
    return *this;
}

QObject* TBindingScope::Named(const QString& name) const
{
    for (const auto& entry : m_names) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return entry.second.data();
    }
    return nullptr;
}

bool TBindingScope::Contains(const QObject* object) const
{
    if (!object)
        return false;
    for (const auto& entry : m_names) {
        if (entry.second.data() == object)
            return true;
    }
    for (const auto& member : m_members) {
        if (member.data() == object)
            return true;
    }
    return false;
}

// False as soon as any named or member object has been destroyed; an empty scope counts as alive.
bool TBindingScope::IsAlive() const
{
    for (const auto& entry : m_names) {
        if (entry.second.isNull())
            return false;
    }
    for (const auto& member : m_members) {
        if (member.isNull())
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- properties

QMetaProperty FindBindableProperty(const QMetaObject* type, const QString& name)
{
    if (!type || name.isEmpty())
        return {};
    // An exact, case-sensitive match comes first; the scan that ignores case runs only without
    // one.
    const int exact = type->indexOfProperty(name.toLatin1().constData());
    if (exact >= 0)
        return type->property(exact);
    // Scans from the last property down, so a subclass property wins over a base-class property
    // that differs only in case.
    for (int i = type->propertyCount() - 1; i >= 0; --i) {
        const QMetaProperty p = type->property(i);
        if (QString::fromLatin1(p.name()).compare(name, Qt::CaseInsensitive) == 0)
            return p;
    }
    return {};
}

namespace {

QString ClassOf(const QObject* object)
{
    return QString::fromLatin1(object->metaObject()->className());
}

QVariant ReadProperty(const QObject* object, const QString& name, const QString& exprText)
{
    const QMetaProperty p = FindBindableProperty(object->metaObject(), name);
    if (!p.isValid() || !p.isReadable())
        throw EBindingError(QStringLiteral("Bindung \"%1\": %2 hat keine Eigenschaft \"%3\"")
                                .arg(exprText, ClassOf(object), name));
    return p.read(object);
}

QObject* AsObject(const QVariant& value)
{
    // Only a QObject pointer counts; a variant of any other type gives nullptr.
    if (value.metaType().flags().testFlag(QMetaType::PointerToQObject))
        return value.value<QObject*>();
    return nullptr;
}

QVariant ConvertTo(const QVariant& value, QMetaType type, bool& ok)
{
    ok = true;
    // An invalid value becomes a default-constructed value of the target type, for example 0 for
    // int or an empty string.
    if (!value.isValid())
        return QVariant(type);
    // A property of type QVariant takes the value unchanged.
    if (value.metaType() == type || type.id() == QMetaType::QVariant)
        return value;
    QVariant v = value;
    // ok is false when QVariant cannot convert, for example the text "abc" to int.
    ok = v.convert(type);
    return v;
}

}

void WriteBoundProperty(QObject* object, const QString& name, const QVariant& value)
{
    const QMetaProperty p = FindBindableProperty(object->metaObject(), name);
    // The property must exist and be writable; lookup ignores case, as reading does.
    if (!p.isValid() || !p.isWritable())
        throw EBindingError(QStringLiteral("%1 hat keine beschreibbare Eigenschaft \"%2\"").arg(ClassOf(object), name));
    bool ok = true;
    const QVariant v = ConvertTo(value, p.metaType(), ok);
    // Fails both when the conversion fails and when the property rejects the written value.
    if (!ok || !p.write(object, v))
        throw EBindingError(QStringLiteral("Der Wert \"%1\" passt nicht in %2.%3")
                                .arg(value.toString(), ClassOf(object), QString::fromLatin1(p.name())));
}

// ---------------------------------------------------------------- functions

namespace {

TDateTime ToDateTimeValue(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        return FromQDateTime(v.toDateTime());
    case QMetaType::QDate:
        return FromQDate(v.toDate());
    case QMetaType::QTime:
        return FromQTime(v.toTime());
    default:
        return v.toDouble();
    }
}

void NeedArgs(const QString& name, const QVariantList& args, int count)
{
    // The argument count must match exactly, so ToStr with two arguments fails just as with none.
    if (args.size() != count)
        throw EBindingError(QStringLiteral("Bindungsfunktion %1 erwartet %2 Argument(e)").arg(name).arg(count));
}

QHash<QString, TBindingExpression::TFunction>& Functions()
{
    // Built once on first use. The keys are lower case so that lookups through toCaseFolded match
    // any spelling.
    static QHash<QString, TBindingExpression::TFunction> functions = [] {
        QHash<QString, TBindingExpression::TFunction> f;
        f.insert(QStringLiteral("formatdatetime"), [](const QVariantList& args) {
            NeedArgs(QStringLiteral("FormatDateTime"), args, 2);
            return QVariant(FormatDateTime(args.at(0).toString(), ToDateTimeValue(args.at(1))));
        });
        f.insert(QStringLiteral("tostr"), [](const QVariantList& args) {
            NeedArgs(QStringLiteral("ToStr"), args, 1);
            const QVariant& v = args.at(0);
            // Floating values go through FloatToStr, so their text follows that helper rather than
            // QVariant::toString.
            if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
                return QVariant(FloatToStr(v.toDouble()));
            return QVariant(v.toString());
        });
        f.insert(QStringLiteral("uppercase"), [](const QVariantList& args) {
            NeedArgs(QStringLiteral("UpperCase"), args, 1);
            return QVariant(args.at(0).toString().toUpper());
        });
        f.insert(QStringLiteral("lowercase"), [](const QVariantList& args) {
            NeedArgs(QStringLiteral("LowerCase"), args, 1);
            return QVariant(args.at(0).toString().toLower());
        });
        return f;
    }();
    return functions;
}

}

void TBindingExpression::RegisterFunction(const QString& name, TFunction function)
{
    // Folding the name makes registration ignore case, and a name already present is replaced.
    Functions().insert(name.toCaseFolded(), std::move(function));
}

// ---------------------------------------------------------------- syntax tree

struct TBindingExpression::Node {
    // Literal uses literal, Path and Call use path, Binary uses op and two args, Negate one arg.
    enum class Kind { Literal, Path, Call, Binary, Negate };
    Kind kind = Kind::Literal;
    QVariant literal;
    QStringList path;                             // Path: the members; Call: the function name first
    QChar op;                                     // Binary
    QList<std::shared_ptr<const Node>> args;      // Call: arguments; Binary and Negate: operands
};

namespace {

using NodePtr = std::shared_ptr<const TBindingExpression::Node>;
using Node = TBindingExpression::Node;

class Parser {
public:
    explicit Parser(const QString& text) : m_text(text) { }

    // The whole text must be consumed: "a b" parses a, then fails at b.
    NodePtr Parse()
    {
        NodePtr root = Sum();
        SkipBlanks();
        if (m_pos < m_text.size())
            Fail(QStringLiteral("unerwartetes Zeichen \"%1\"").arg(m_text.at(m_pos)));
        return root;
    }

private:
    [[noreturn]] void Fail(const QString& what) const
    {
        // Positions are reported counting from 1.
        throw EBindingError(QStringLiteral("Bindungsausdruck \"%1\" an Stelle %2: %3").arg(m_text).arg(m_pos + 1).arg(what));
    }

    void SkipBlanks()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }

    // Blanks are skipped before looking, so operators may be surrounded by spaces.
    bool Take(QChar c)
    {
        SkipBlanks();
        if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    static bool IsIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
    static bool IsIdentPart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

    QString Identifier()
    {
        SkipBlanks();
        if (m_pos >= m_text.size() || !IsIdentStart(m_text.at(m_pos)))
            Fail(QStringLiteral("Name erwartet"));
        const int start = m_pos;
        while (m_pos < m_text.size() && IsIdentPart(m_text.at(m_pos)))
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    NodePtr Binary(QChar op, NodePtr left, NodePtr right)
    {
        auto n = std::make_shared<Node>();
        n->kind = Node::Kind::Binary;
        n->op = op;
        n->args = {std::move(left), std::move(right)};
        return n;
    }

    // Left-associative: a - b - c builds ((a - b) - c).
    NodePtr Sum()
    {
        NodePtr left = Product();
        for (;;) {
            if (Take(QLatin1Char('+')))
                left = Binary(QLatin1Char('+'), left, Product());
            else if (Take(QLatin1Char('-')))
                left = Binary(QLatin1Char('-'), left, Product());
            else
                return left;
        }
    }

    // Binds tighter than Sum, so 1 + 2 * 3 is 1 + (2 * 3).
    NodePtr Product()
    {
        NodePtr left = Unary();
        for (;;) {
            if (Take(QLatin1Char('*')))
                left = Binary(QLatin1Char('*'), left, Unary());
            else if (Take(QLatin1Char('/')))
                left = Binary(QLatin1Char('/'), left, Unary());
            else
                return left;
        }
    }

    NodePtr Unary()
    {
        // A leading minus applies to the next unary, so --x nests two Negate nodes and -a * b is
        // (-a) * b.
        if (Take(QLatin1Char('-'))) {
            auto n = std::make_shared<Node>();
            n->kind = Node::Kind::Negate;
            n->args = {Unary()};
            return n;
        }
        return Primary();
    }

    NodePtr Literal(QVariant value)
    {
        auto n = std::make_shared<Node>();
        n->literal = std::move(value);
        return n;
    }

    NodePtr Primary()
    {
        SkipBlanks();
        if (m_pos >= m_text.size())
            Fail(QStringLiteral("Ausdruck unvollständig"));
        // The character is read before Take, so the quote and digit checks below see the same
        // character.
        const QChar c = m_text.at(m_pos);
        if (Take(QLatin1Char('('))) {
            NodePtr inner = Sum();
            if (!Take(QLatin1Char(')')))
                Fail(QStringLiteral("\")\" erwartet"));
            return inner;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            return Literal(Text(c));
        if (c.isDigit())
            return Number();
        // Any other start must be a name. A name followed directly by '(' is a call; otherwise it
        // begins a dotted path.
        const QString name = Identifier();
        if (Take(QLatin1Char('('))) {
            auto n = std::make_shared<Node>();
            n->kind = Node::Kind::Call;
            n->path = {name};
            // An empty argument list is allowed: F() has no arguments.
            if (!Take(QLatin1Char(')'))) {
                do {
                    n->args.append(Sum());
                } while (Take(QLatin1Char(',')));
                if (!Take(QLatin1Char(')')))
                    Fail(QStringLiteral("\")\" erwartet"));
            }
            return n;
        }
        auto n = std::make_shared<Node>();
        n->kind = Node::Kind::Path;
        n->path = {name};
        // Each dot must be followed by a name, so a.1 fails with name expected.
        while (Take(QLatin1Char('.')))
            n->path.append(Identifier());
        return n;
    }

    // A quoted text; the quote doubled stands for itself.
    QString Text(QChar quote)
    {
        // Skips the opening quote.
        ++m_pos;
        QString out;
        for (;;) {
            if (m_pos >= m_text.size())
                Fail(QStringLiteral("Text ohne Ende"));
            const QChar c = m_text.at(m_pos++);
            if (c == quote) {
                // With the quote ', the text 'it''s' yields it's.
                if (m_pos < m_text.size() && m_text.at(m_pos) == quote) {
                    out += quote;
                    ++m_pos;
                    continue;
                }
                return out;
            }
            out += c;
        }
    }

    NodePtr Number()
    {
        const int start = m_pos;
        while (m_pos < m_text.size() && m_text.at(m_pos).isDigit())
            ++m_pos;
        bool isFloat = false;
        // A fraction needs a digit after the dot, so 3. stops at 3 and leaves the dot, which then
        // fails as an unexpected character.
        if (m_pos + 1 < m_text.size() && m_text.at(m_pos) == QLatin1Char('.') && m_text.at(m_pos + 1).isDigit()) {
            isFloat = true;
            ++m_pos;
            while (m_pos < m_text.size() && m_text.at(m_pos).isDigit())
                ++m_pos;
        }
        const QString digits = m_text.mid(start, m_pos - start);
        if (isFloat)
            return Literal(digits.toDouble());
        bool ok = false;
        const qlonglong value = digits.toLongLong(&ok);
        if (!ok)
            Fail(QStringLiteral("Zahl zu groß"));
        // Whole literals become int when they fit: 42 is an int, 3000000000 a qlonglong, and
        // anything beyond qlonglong fails to parse.
        return Literal(value >= INT_MIN && value <= INT_MAX ? QVariant(int(value)) : QVariant(value));
    }

    // A reference, so the parser must not outlive the text it reads.
    const QString& m_text;
    int m_pos = 0;
};

bool IsText(const QVariant& v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QChar || id == QMetaType::QByteArray;
}

bool IsWhole(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

QVariant Arithmetic(QChar op, const QVariant& l, const QVariant& r)
{
    // Plus with text on either side concatenates: "a" + 1 gives "a1".
    if (op == QLatin1Char('+') && (IsText(l) || IsText(r)))
        return QVariant(QString(l.toString() + r.toString()));
    // Whole operands, including bool, stay whole except in division: 7 * 2 gives the int 14, while
    // 7 / 2 goes to double and gives 3.5.
    if (IsWhole(l) && IsWhole(r) && op != QLatin1Char('/')) {
        const qlonglong a = l.toLongLong();
        const qlonglong b = r.toLongLong();
        const qlonglong v = op == QLatin1Char('+') ? a + b : op == QLatin1Char('-') ? a - b : a * b;
        // The result is narrowed to int when it fits, the same way Number stores literals.
        return v >= INT_MIN && v <= INT_MAX ? QVariant(int(v)) : QVariant(v);
    }
    // Any other mix, including a double operand, is computed in double; a value that does not
    // convert counts as 0.
    const double a = l.toDouble();
    const double b = r.toDouble();
    switch (op.unicode()) {
    case '+':
        return a + b;
    case '-':
        return a - b;
    case '*':
        return a * b;
    default:
        return a / b;
    }
}

class Evaluator {
public:
    Evaluator(const TBindingScope& scope, const QString& text) : m_scope(scope), m_text(text) { }

    QVariant Eval(const Node& n) const
    {
        switch (n.kind) {
        case Node::Kind::Literal:
            return n.literal;
        case Node::Kind::Path:
            return Path(n.path);
        case Node::Kind::Call:
            return Call(n);
        case Node::Kind::Binary:
            return Arithmetic(n.op, Eval(*n.args.at(0)), Eval(*n.args.at(1)));
        case Node::Kind::Negate: {
            const QVariant v = Eval(*n.args.at(0));
            // Whole values are negated as qlonglong, others as double.
            return IsWhole(v) ? QVariant(-v.toLongLong()) : QVariant(-v.toDouble());
        }
        }
        return {};
    }

    // The value of the path's head: a named object, a member of one of the
    // member objects, or one of the words True and False.
    QVariant Head(const QString& name) const
    {
        // Named objects come first, so a name shadows a property of the same name on a member
        // object.
        if (QObject* named = m_scope.Named(name))
            return QVariant::fromValue(named);
        // Member objects are tried in the order they were added; a destroyed one is skipped.
        for (const auto& member : m_scope.Members()) {
            if (!member)
                continue;
            const QMetaProperty p = FindBindableProperty(member->metaObject(), name);
            if (p.isValid() && p.isReadable())
                return p.read(member.data());
        }
        // True and False are checked last, so a property named True would win.
        if (name.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (name.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        throw EBindingError(QStringLiteral("Bindungsausdruck \"%1\": unbekannter Name \"%2\"").arg(m_text, name));
    }

    QObject* Follow(const QVariant& value, const QString& member) const
    {
        QObject* object = AsObject(value);
        if (!object)
            throw EBindingError(QStringLiteral("Bindungsausdruck \"%1\": vor \"%2\" steht kein Objekt").arg(m_text, member));
        return object;
    }

    QVariant Path(const QStringList& path) const
    {
        QVariant value = Head(path.first());
        // For a.b.c, a comes from Head, then b is read from a's object and c from b's object; a
        // value that is not an object in between fails.
        for (int i = 1; i < path.size(); ++i)
            value = ReadProperty(Follow(value, path.at(i)), path.at(i), m_text);
        return value;
    }

    QVariant Call(const Node& n) const
    {
        const QString& name = n.path.first();
        const auto& functions = Functions();
        const auto it = functions.constFind(name.toCaseFolded());
        // A scope without functions rejects every call, even to a registered function.
        if (!m_scope.Functions() || it == functions.constEnd())
            throw EBindingError(QStringLiteral("Bindungsausdruck \"%1\": unbekannte Funktion \"%2\"").arg(m_text, name));
        QVariantList args;
        // Arguments are evaluated left to right before the call.
        for (const auto& arg : n.args)
            args.append(Eval(*arg));
        return (*it)(args);
    }

private:
    // Holds references, so an Evaluator must not outlive the scope and text it was given.
    const TBindingScope& m_scope;
    const QString& m_text;
};

}

// ---------------------------------------------------------------- expression

TBindingExpression::TBindingExpression(const QString& text) : m_text(text)
{
    // Parsing happens here, so an invalid text throws EBindingError and no expression is created.
    m_root = Parser(m_text).Parse();
}

bool TBindingExpression::IsMemberPath() const
{
    // True for a bare name or a dotted path; literals, calls and arithmetic are not paths.
    return m_root->kind == Node::Kind::Path;
}

QVariant TBindingExpression::Evaluate(const TBindingScope& scope) const
{
    return Evaluator(scope, m_text).Eval(*m_root);
}

void TBindingExpression::Assign(const TBindingScope& scope, const QVariant& value) const
{
    if (!IsMemberPath())
        throw EBindingError(QStringLiteral("In \"%1\" kann nichts geschrieben werden").arg(m_text));
    const QStringList& path = m_root->path;
    const Evaluator eval(scope, m_text);
    QObject* target = nullptr;
    QString member;
    if (path.size() == 1) {
        // A bare name: the first member object that has such a property.
        for (const auto& candidate : scope.Members()) {
            // Named objects are not considered here. The property only has to exist to select the
            // object; whether it is writable is checked by WriteBoundProperty.
            if (candidate && FindBindableProperty(candidate->metaObject(), path.first()).isValid()) {
                target = candidate.data();
                break;
            }
        }
        if (!target)
            throw EBindingError(QStringLiteral("Bindungsausdruck \"%1\": unbekannter Name \"%2\"").arg(m_text, path.first()));
        member = path.first();
    } else {
        // For a.b.c, the head a and the member b are read, and c is then written on b's object.
        QVariant current = eval.Head(path.first());
        for (int i = 1; i + 1 < path.size(); ++i)
            current = ReadProperty(eval.Follow(current, path.at(i)), path.at(i), m_text);
        member = path.last();
        // The value before the last member must be a QObject, otherwise Follow throws.
        target = eval.Follow(current, member);
    }
    WriteBoundProperty(target, member, value);
}
