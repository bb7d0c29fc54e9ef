// Bindings of model properties by name: one-way into other objects, two-way
// with a control, pulled in from other objects, and the expressions they use.
#include "core/BindExpression.h"
#include "core/BindSourceAdapter.h"
#include "core/DateTime.h"
#include "core/ModelBase.h"

#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A test model with three bindable properties and a link to another model, so bindings can follow
// a path such as AktFlug.Start; every property reports through the model's Changed signal.
class TTestFlug : public TModelBase {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName NOTIFY Changed)
    Q_PROPERTY(int Nummer READ Nummer WRITE SetNummer NOTIFY Changed)
    Q_PROPERTY(double Start READ Start WRITE SetStart NOTIFY Changed)
    Q_PROPERTY(TTestFlug* AktFlug READ AktFlug NOTIFY Changed)
public:
    using TModelBase::TModelBase;
    QString Name() const { return m_name; }
    int Nummer() const { return m_nummer; }
    double Start() const { return m_start; }
    TTestFlug* AktFlug() const { return m_akt; }
    // Setters of bound values refresh, as the view models of the program do.
    void SetName(const QString& v)
    {
        m_name = v;
        Refresh();
    }
    void SetNummer(int v)
    {
        m_nummer = v;
        Refresh();
    }
    void SetStart(double v)
    {
        m_start = v;
        Refresh();
    }
    // Unlike the other setters, this one calls no Refresh, so changing the link alone runs no
    // binding.
    void SetAktFlug(TTestFlug* f) { m_akt = f; }

private:
    QString m_name;
    int m_nummer = 0;
    double m_start = 0;
    // Not owned: the tests point it at a model on their own stack.
    TTestFlug* m_akt = nullptr;
};

// Stands for a control: plain properties, one of them with a change signal.
class TTestControl : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Tag READ Tag WRITE SetTag)
    Q_PROPERTY(QString Text READ Text WRITE SetText NOTIFY TextChanged)
    Q_PROPERTY(int Zahl READ Zahl WRITE SetZahl)
public:
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& v)
    {
        m_caption = v;
        ++Writes;
    }
    QString Tag() const { return m_tag; }
    void SetTag(const QString& v) { m_tag = v; }
    QString Text() const { return m_text; }
    void SetText(const QString& v)
    {
        // An equal value emits no TextChanged, so writing the same text back fires nothing.
        if (v == m_text)
            return;
        m_text = v;
        Q_EMIT TextChanged();
    }
    int Zahl() const { return m_zahl; }
    void SetZahl(int v) { m_zahl = v; }
    // Counts every Caption write, even of an equal value; tests use it to see whether a binding
    // ran.
    int Writes = 0;

Q_SIGNALS:
    void TextChanged();

private:
    // Starts non-empty, so a binding that has not run can be told apart from one that wrote an
    // empty string.
    QString m_caption = QStringLiteral("vorher");
    QString m_tag;
    QString m_text;
    int m_zahl = 0;
};

// A TDateTime is the sum of a day value and a time-of-day value, here 15 June 2024 at 08:10.
TDateTime At0810()
{
    return EncodeDate(2024, 6, 15) + EncodeTime(8, 10, 0, 0);
}

} // namespace

TEST(ModelBaseBinding, BindPropertyRunsOnRefreshOnlyAndWritesThroughNameB)
{
    TTestFlug flug;
    TTestControl label;
    flug.SetName(QStringLiteral("LH 400"));

    // With no expression given, the input defaults to a.Name on the model and the output to
    // b.Caption on the destination.
    TManagedBinding* b = flug.BindProperty(QStringLiteral("Name"), &label, QStringLiteral("Caption"));
    EXPECT_EQ(b->InputExpression(), QStringLiteral("a.Name"));
    EXPECT_EQ(b->OutputExpression(), QStringLiteral("b.Caption"));
    EXPECT_EQ(label.Caption(), QStringLiteral("vorher")) << "making a binding evaluates nothing";

    flug.Refresh();
    EXPECT_EQ(label.Caption(), QStringLiteral("LH 400"));
    // SetName calls Refresh, which runs the binding again at once.
    flug.SetName(QStringLiteral("LH 401"));
    EXPECT_EQ(label.Caption(), QStringLiteral("LH 401"));
}

TEST(ModelBaseBinding, GivenInputExpressionIsEvaluatedInsteadOfTheAForm)
{
    TTestFlug flug;
    TTestControl label;
    label.SetTag(QStringLiteral("FRA"));
    flug.SetName(QStringLiteral("lh 400"));
    flug.SetNummer(3);
    // Members of both objects are reachable without a name, and "b" names the destination.
    flug.BindProperty(QStringLiteral("Name"), QStringLiteral("UpperCase(Name) + \"/\" + b.Tag + \" \" + (Nummer + 1)"),
                      &label, QStringLiteral("Caption"), QString());
    flug.Refresh();
    // UpperCase gives LH 400, b.Tag is FRA and Nummer + 1 is 4, joined as text into LH 400/FRA 4.
    EXPECT_EQ(label.Caption(), QStringLiteral("LH 400/FRA 4"));
}

TEST(ModelBaseBinding, BindPropertyDatetimeFormatsThePathThroughFormatDateTime)
{
    TTestFlug flug;
    TTestFlug akt;
    akt.SetStart(At0810());
    flug.SetAktFlug(&akt);
    TTestControl label;

    // The path and the format are put into a FormatDateTime call, which formats At0810 as 08:10
    // with hh:nn.
    TManagedBinding* b = flug.BindPropertyDatetime(QStringLiteral("AktFlug.Start"), &label, QStringLiteral("Caption"),
                                                   QStringLiteral("hh:nn"));
    EXPECT_EQ(b->InputExpression(), QStringLiteral("FormatDateTime(\"hh:nn\", AktFlug.Start)"));
    flug.Refresh();
    EXPECT_EQ(label.Caption(), QStringLiteral("08:10"));
}

TEST(ModelBaseBinding, RefreshRunsOnlyTheBindingsThatReadTheModel)
{
    TTestFlug eins;
    TTestFlug zwei;
    TTestControl labelEins;
    TTestControl labelZwei;
    eins.BindProperty(QStringLiteral("Name"), &labelEins, QStringLiteral("Caption"));
    zwei.BindProperty(QStringLiteral("Name"), &labelZwei, QStringLiteral("Caption"));

    // Only eins is watched: one SetName must give exactly one Changed from it.
    QSignalSpy changed(&eins, &TModelBase::Changed);
    eins.SetName(QStringLiteral("eins"));
    EXPECT_EQ(labelEins.Caption(), QStringLiteral("eins"));
    // No binding of labelZwei reads eins, so its Caption is never written.
    EXPECT_EQ(labelZwei.Writes, 0);
    EXPECT_EQ(changed.count(), 1);
}

TEST(ModelBaseBinding, RefreshWithoutAdapterMakesNoneAndCreateAdapterIsMadeOnce)
{
    TTestFlug flug;
    TTestControl label;
    flug.BindProperty(QStringLiteral("Name"), &label, QStringLiteral("Caption"));
    flug.Refresh();
    // Refresh does not create an adapter on its own, yet the binding still wrote once.
    EXPECT_EQ(flug.Adapter(), nullptr);
    EXPECT_EQ(label.Writes, 1);

    // CreateAdapter builds the adapter on the first call and returns the same one afterwards; it
    // is typed by the model's meta-object and holds the model as item 0.
    TObjectBindSourceAdapter* adapter = flug.CreateAdapter();
    EXPECT_EQ(flug.CreateAdapter(), adapter);
    EXPECT_EQ(adapter->ObjectType(), &TTestFlug::staticMetaObject);
    EXPECT_EQ(adapter->ItemAt(0), &flug);

    TAdapterBindSource source;
    // Binding a source hands it the model's adapter, which becomes active with one row.
    flug.BindToAdapterSource(&source);
    EXPECT_EQ(source.Adapter(), adapter);
    EXPECT_TRUE(adapter->Active());
    EXPECT_EQ(adapter->rowCount(), 1);

    QSignalSpy dataChanged(adapter, &QAbstractItemModel::dataChanged);
    // The setter's Refresh also raises dataChanged on the adapter, and the Nummer column reads the
    // new value.
    flug.SetNummer(7);
    EXPECT_EQ(dataChanged.count(), 1);
    EXPECT_EQ(adapter->data(adapter->index(0, adapter->FieldIndex(QStringLiteral("Nummer")))).toInt(), 7);
}

TEST(ModelBaseBinding, BindingsGoWithTheirModelAndSkipObjectsThatWent)
{
    TTestControl label;
    auto flug = std::make_unique<TTestFlug>();
    flug->BindProperty(QStringLiteral("Name"), &label, QStringLiteral("Caption"));
    flug->SetName(QStringLiteral("LH 1"));
    // Destroying the model removes its bindings, so Notify on the former destination finds nothing
    // to run and the caption keeps its last value.
    flug.reset();
    TBindings::Notify(&label);   // nothing left that reads either
    EXPECT_EQ(label.Caption(), QStringLiteral("LH 1"));

    TTestFlug other;
    auto gone = std::make_unique<TTestControl>();
    other.BindProperty(QStringLiteral("Name"), gone.get(), QStringLiteral("Caption"));
    // This time the destination goes first while the binding lives on in other.
    gone.reset();
    EXPECT_NO_THROW(other.SetName(QStringLiteral("x"))) << "a destination that has gone is left alone";
}

TEST(ModelBaseBinding, BindToPropertyPullsValuesOfOtherObjectsInBindingOrder)
{
    TTestFlug ziel;
    TTestControl quelleA;
    TTestControl quelleB;
    quelleA.SetCaption(QStringLiteral("erste"));
    quelleB.SetCaption(QStringLiteral("zweite"));

    // BindToProperty reverses the direction: a is the other object, and the output names the model
    // by its class, TTestFlug.Name.
    TManagedBinding* b = ziel.BindToProperty(&quelleA, QStringLiteral("Caption"), QStringLiteral("Name"));
    EXPECT_EQ(b->InputExpression(), QStringLiteral("a.Caption"));
    EXPECT_EQ(b->OutputExpression(), QStringLiteral("TTestFlug.Name"));
    // A second binding into the same property; GetRefreshfromOthers runs both in the order they
    // were made.
    ziel.BindToProperty(&quelleB, QStringLiteral("Caption"), QStringLiteral("Name"));

    ziel.GetRefreshfromOthers();
    EXPECT_EQ(ziel.Name(), QStringLiteral("zweite")) << "both ran, the later one last";

    quelleA.SetCaption(QStringLiteral("nur A"));
    // Notify on one source runs only the bindings that read it, so quelleA's value wins although
    // it was bound first.
    TBindings::Notify(&quelleA);
    EXPECT_EQ(ziel.Name(), QStringLiteral("nur A"));
}

TEST(ModelBaseBinding, ErrorsRaiseFromCreationOrEvaluation)
{
    TTestFlug flug;
    TTestControl label;
    // A trailing + is a parse error, raised when the binding is made rather than on refresh.
    EXPECT_THROW(flug.BindProperty(QStringLiteral("Name"), QStringLiteral("a.Name +"), &label, QStringLiteral("Caption"),
                                   QString()),
                 EBindingError);
    // An output given as a function call cannot be written to.
    EXPECT_THROW(flug.BindProperty(QStringLiteral("Name"), QString(), &label, QString(), QStringLiteral("UpperCase(b.Caption)")),
                 EBindingError)
        << "the output must be a member path";

    TTestFlug other;
    // Fehlt is not a property, yet the binding is accepted; it fails only when Refresh evaluates
    // it.
    other.BindProperty(QStringLiteral("Fehlt"), &label, QStringLiteral("Caption"));
    EXPECT_THROW(other.Refresh(), EBindingError);

    TTestFlug third;
    third.SetName(QStringLiteral("keine Zahl"));
    // Zahl is an int, and text that does not convert fails when it is written.
    third.BindProperty(QStringLiteral("Name"), &label, QStringLiteral("Zahl"));
    EXPECT_THROW(third.Refresh(), EBindingError);
}

TEST(ModelBaseBinding, BindExpressionCarriesValuesBothWays)
{
    TTestFlug flug;
    TTestControl edit;
    TTestControl label;
    flug.SetName(QStringLiteral("LH 400"));
    flug.BindProperty(QStringLiteral("Name"), &label, QStringLiteral("Caption"));

    // The caller owns the returned object; it starts inactive and copies nothing until
    // SetActive(true).
    std::unique_ptr<TBindExpression> e(flug.BindExpression(&edit, QStringLiteral("Text"), QStringLiteral("Name")));
    EXPECT_FALSE(e->Active());
    EXPECT_EQ(edit.Text(), QString());
    // Activation copies the model's value into the control.
    e->SetActive(true);
    EXPECT_EQ(edit.Text(), QStringLiteral("LH 400"));

    edit.SetText(QStringLiteral("LH 402"));   // the control's change signal
    // The control's signal writes Name through the model's setter, and that setter's Refresh also
    // updates label.
    EXPECT_EQ(flug.Name(), QStringLiteral("LH 402"));
    EXPECT_EQ(label.Caption(), QStringLiteral("LH 402")) << "the model's own Refresh reached its other bindings";

    // In the other direction, the model's Refresh updates the edit as well.
    flug.SetName(QStringLiteral("LH 403"));
    EXPECT_EQ(edit.Text(), QStringLiteral("LH 403"));

    // Once inactive, the binding no longer carries changes from the control to the model.
    e->SetActive(false);
    edit.SetText(QStringLiteral("weg"));
    EXPECT_EQ(flug.Name(), QStringLiteral("LH 403"));
}

TEST(ModelBaseBinding, AValueThatDoesNotFitStopsInsideTheControlSignal)
{
    TTestFlug flug;
    TTestControl edit;
    flug.SetNummer(5);
    std::unique_ptr<TBindExpression> e(flug.BindExpression(&edit, QStringLiteral("Text"), QStringLiteral("Nummer")));
    e->SetActive(true);
    EXPECT_EQ(edit.Text(), QStringLiteral("5"));
    // fünf does not convert to int; the failure is handled inside the signal, so SetText does not
    // throw and Nummer stays 5.
    EXPECT_NO_THROW(edit.SetText(QStringLiteral("fünf")));
    EXPECT_EQ(flug.Nummer(), 5);
    edit.SetText(QStringLiteral("6"));
    EXPECT_EQ(flug.Nummer(), 6);
}

namespace {
struct ExprCase {
    const char* expr;
    QVariant expected;   // invalid: the expression must raise EBindingError
};
}

TEST(BindingExpression, TableOfExpressions)
{
    TTestFlug flug;
    TTestFlug akt;
    flug.SetName(QStringLiteral("LH 400"));
    flug.SetNummer(42);
    akt.SetName(QStringLiteral("Rotation"));
    akt.SetStart(At0810());
    flug.SetAktFlug(&akt);
    TBindingScope scope;
    // The scope names flug as a, opens its members without a prefix and allows function calls.
    scope.AddName(QStringLiteral("a"), &flug).AddMembers(&flug).SetFunctions(true);

    // Division gives a double, so 7 / 2 is 3.5. A + with a string joins as text. Names ignore
    // case. Strings take double or single quotes, with '' for a quote inside. ToStr writes a comma
    // decimal.
    const ExprCase cases[] = {
        {"a.Nummer + 1", 43},
        {"\"Leg \" + a.Nummer", QStringLiteral("Leg 42")},
        {"-a.Nummer * 2", -84},
        {"(1 + 2) * 3", 9},
        {"7 / 2", 3.5},
        {"A.aktflug.NAME", QStringLiteral("Rotation")},
        {"AktFlug.Name", QStringLiteral("Rotation")},
        {"formatdatetime('dd.mm.yyyy hh:nn', AktFlug.Start)", QStringLiteral("15.06.2024 08:10")},
        {"'it''s'", QStringLiteral("it's")},
        {"ToStr(1.5)", QStringLiteral("1,5")},
        {"a.Fehlt", QVariant()},
        {"a.Name.Weiter", QVariant()},
        {"Unbekannt(1)", QVariant()},
        {"FormatDateTime('hh')", QVariant()},
    };
    for (const ExprCase& c : cases) {
        SCOPED_TRACE(c.expr);
        const TBindingExpression e(QString::fromUtf8(c.expr));
        if (!c.expected.isValid()) {
            EXPECT_THROW(e.Evaluate(scope), EBindingError);
            continue;
        }
        const QVariant v = e.Evaluate(scope);
        // Doubles are compared with a tolerance and everything else as text, so 43 and 42 are
        // checked by their text form.
        if (c.expected.metaType().id() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(v.toDouble(), c.expected.toDouble());
        else
            EXPECT_EQ(v.toString(), c.expected.toString());
    }

    // These fail in the constructor, before any scope is used: a trailing dot, an open string, an
    // open bracket, two values without an operator, an unfinished call and empty text.
    for (const char* bad : {"a.", "\"offen", "(1 + 2", "1 2", "f(1,", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(TBindingExpression(QString::fromUtf8(bad)), EBindingError);
    }
}

#include "ModelBaseTest.moc"
