/*
 * Three-page wizard in a QStackedWidget that edits its TSteuernViewModel. FormActivate runs in the
 * constructor and again on every show: it rebuilds the year list, picks the previous year, reloads
 * all fields from the view model and returns to page 1. Zurück and Weiter go through ZeigeSeite,
 * which also switches which buttons are shown. Fertig copies the fields back with Uebernehmen,
 * runs Auswerten and accepts, while Abbrechen only rejects, so edits are reached by the view model
 * only through Fertig.
 */
#include "reports/Fenster/Steuerform.h"

#include "core/DateTime.h"
#include "reports/SteuernViewModel.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimeEdit>

#include <algorithm>

namespace {

// Every label is parented, so Qt deletes it together with its page.
QLabel* Text(QWidget* parent, const QString& text)
{
    return new QLabel(text, parent);
}

QSpinBox* KmFeld(QWidget* parent, const char* name)
{
    auto* e = new QSpinBox(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setRange(0, 999);   // up to three digits
    return e;
}

QTimeEdit* Zeitfeld(QWidget* parent, const char* name)
{
    auto* e = new QTimeEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    // Twenty-four-hour hours and minutes, with no seconds.
    e->setDisplayFormat(QStringLiteral("HH:mm"));
    return e;
}

}   // namespace

TSteuerform::TSteuerform(QWidget* parent) : QDialog(parent), m_vm(new TSteuernViewModel(this))
{
    setObjectName(QStringLiteral("Steuerform"));
    setWindowTitle(QStringLiteral("Steuerberechnung"));
    auto* layout = new QVBoxLayout(this);
    m_seiten = new QStackedWidget(this);
    layout->addWidget(m_seiten, 1);

    auto* s1 = new QWidget(m_seiten);
    auto* l1 = new QVBoxLayout(s1);
    for (const char* t : {"Steuerliche Auswertung", "von", "Fahrten zur Arbeitsstätte", "und",
                          "Neuberechnung der Verpflegungspauschale"})
        l1->addWidget(Text(s1, QString::fromUtf8(t)));
    auto* jahr = new QHBoxLayout;
    jahr->addWidget(Text(s1, QStringLiteral("Jahr")));
    m_comboJahr = new QComboBox(s1);
    m_comboJahr->setObjectName(QStringLiteral("ComboJahr"));
    jahr->addWidget(m_comboJahr);
    jahr->addStretch(1);
    l1->addLayout(jahr);
    l1->addStretch(1);
    m_seiten->addWidget(s1);

    auto* s2 = new QWidget(m_seiten);
    auto* l2 = new QGridLayout(s2);
    l2->addWidget(Text(s2, QStringLiteral("Steuerberechnung für")), 0, 0, 1, 4);
    l2->addWidget(Text(s2, QStringLiteral("Fahrten zwischen Wohnung und Arbeitsplatz.")), 1, 0, 1, 4);
    l2->addWidget(Text(s2, QStringLiteral("Strecke Homebase")), 2, 0);
    m_km1 = KmFeld(s2, "KM1Edit");
    l2->addWidget(m_km1, 2, 2);
    l2->addWidget(Text(s2, QStringLiteral("KM")), 2, 3);
    l2->addWidget(Text(s2, QStringLiteral("Strecke zusätzlicher Ort")), 3, 0);
    m_zOrt = new QLineEdit(s2);
    m_zOrt->setObjectName(QStringLiteral("zOrt"));
    // textEdited fires only on user input and not on setText, so rewriting the text in upper case
    // here does not call itself again; the cursor is put back because setText moves it to the end,
    // e.g. typing "fra" shows "FRA" with the cursor where it was.
    connect(m_zOrt, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = m_zOrt->cursorPosition();
        m_zOrt->setText(t.toUpper());
        m_zOrt->setCursorPosition(pos);
    });
    l2->addWidget(m_zOrt, 3, 1);
    m_km2 = KmFeld(s2, "KM2Edit");
    l2->addWidget(m_km2, 3, 2);
    l2->addWidget(Text(s2, QStringLiteral("KM")), 3, 3);
    auto* gruppe = new QGroupBox(QStringLiteral("folgende Fahrten als Weiterbildung..."), s2);
    auto* lg = new QGridLayout(gruppe);
    m_checkSim = new QCheckBox(QStringLiteral("Simulator"), gruppe);
    m_checkSim->setObjectName(QStringLiteral("CheckFahrtSim"));
    m_checkEM = new QCheckBox(QStringLiteral("Emergency"), gruppe);
    m_checkEM->setObjectName(QStringLiteral("CheckFahrtEM"));
    m_editWeiter = new QLineEdit(gruppe);
    m_editWeiter->setObjectName(QStringLiteral("EditWeiter"));
    lg->addWidget(m_checkSim, 0, 0);
    lg->addWidget(m_checkEM, 1, 0);
    lg->addWidget(Text(gruppe, QStringLiteral("Weitere dienstliche Symbole")), 2, 0);
    lg->addWidget(Text(gruppe, QStringLiteral("durch ; getrennt")), 3, 0);
    lg->addWidget(m_editWeiter, 2, 1);
    l2->addWidget(gruppe, 4, 0, 1, 4);
    m_seiten->addWidget(s2);

    auto* s3 = new QWidget(m_seiten);
    auto* l3 = new QGridLayout(s3);
    l3->addWidget(Text(s3, QStringLiteral("Steuerberechnung für Verpflegungspauschale")), 0, 0, 1, 3);
    l3->addWidget(Text(s3, QStringLiteral("Hin")), 1, 1);
    l3->addWidget(Text(s3, QStringLiteral("Rück")), 1, 2);
    l3->addWidget(Text(s3, QStringLiteral("Anfahrtzeit Homebase")), 2, 0);
    m_time1Hin = Zeitfeld(s3, "Time1Hin");
    m_time1Rueck = Zeitfeld(s3, "Time1Rueck");
    l3->addWidget(m_time1Hin, 2, 1);
    l3->addWidget(m_time1Rueck, 2, 2);
    l3->addWidget(Text(s3, QStringLiteral("Anfahrtzeit zusätzlicher Ort")), 3, 0);
    m_time2Hin = Zeitfeld(s3, "Time2Hin");
    m_time2Rueck = Zeitfeld(s3, "Time2Rueck");
    l3->addWidget(m_time2Hin, 3, 1);
    l3->addWidget(m_time2Rueck, 3, 2);
    l3->addWidget(Text(s3, QStringLiteral("Geben Sie hier Ihre Anfahrt- inkl. Briefingzeit,")), 4, 0, 1, 3);
    l3->addWidget(Text(s3, QStringLiteral("sowie die Nachbearbeitungs- plus Abfahrtzeit ein.")), 5, 0, 1, 3);
    m_checkBox1 = new QCheckBox(QStringLiteral("Dienstliche Termine nicht berücksichtigen"), s3);
    m_checkBox1->setObjectName(QStringLiteral("CheckBox1"));
    l3->addWidget(m_checkBox1, 6, 0, 1, 3);
    m_seiten->addWidget(s3);

    auto* unten = new QHBoxLayout;
    unten->addWidget(Text(this, QStringLiteral("Alles ohne Gewähr.")));
    unten->addStretch(1);
    auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    // With auto-default off, Enter in a field does not trigger Abbrechen or Zurück; Weiter, and
    // later Fertig, is the default instead.
    abbrechen->setAutoDefault(false);
    m_back = new QPushButton(QStringLiteral("Zurück"), this);
    m_back->setObjectName(QStringLiteral("backbtn"));
    m_back->setAutoDefault(false);
    m_vor = new QPushButton(QStringLiteral("Weiter"), this);
    m_vor->setObjectName(QStringLiteral("Vorbtn"));
    m_vor->setDefault(true);
    m_fertig = new QPushButton(QStringLiteral("Fertig"), this);
    m_fertig->setObjectName(QStringLiteral("fertigbtn"));
    unten->addWidget(abbrechen);
    unten->addWidget(m_back);
    unten->addWidget(m_vor);
    unten->addWidget(m_fertig);
    layout->addLayout(unten);

    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // Seite() plus or minus one may step past the ends; ZeigeSeite clamps it, so Zurück on page 1
    // stays on page 1.
    connect(m_back, &QPushButton::clicked, this, [this] { ZeigeSeite(Seite() - 1); });
    connect(m_vor, &QPushButton::clicked, this, [this] { ZeigeSeite(Seite() + 1); });
    connect(m_fertig, &QPushButton::clicked, this, &TSteuerform::Fertig);
    // A year change reaches the view model at once; text that is not a number falls back to the
    // previous calendar year. FormActivate blocks this signal while it refills the list.
    connect(m_comboJahr, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        bool ok = false;
        const int j = t.toInt(&ok);
        m_vm->SetJahr(ok ? j : YearOf(Clock::Date()) - 1);
    });
    FormActivate();
}

TSteuerform::~TSteuerform() = default;

int TSteuerform::Seite() const
{
    return m_seiten->currentIndex() + 1;
}

void TSteuerform::ZeigeSeite(int aSeite)
{
    // Clamped to the three pages, e.g. 4 becomes 3 and 0 becomes 1.
    aSeite = std::clamp(aSeite, 1, 3);
    m_seiten->setCurrentIndex(aSeite - 1);
    m_back->setEnabled(aSeite > 1);
    // Page 3 swaps Weiter for Fertig and makes it the default button, so Enter always presses the
    // forward button that is visible.
    m_vor->setVisible(aSeite < 3);
    m_fertig->setVisible(aSeite == 3);
    (aSeite < 3 ? m_vor : m_fertig)->setDefault(true);
}

void TSteuerform::FormActivate()
{
    // The list keeps any years it already holds and adds the current year and the five before it,
    // with no duplicates, sorted ascending.
    const int jahr = YearOf(Clock::Date());
    QList<int> jahre;
    for (int i = 0; i < m_comboJahr->count(); ++i)
        jahre << m_comboJahr->itemText(i).toInt();
    for (int j = jahr - 5; j <= jahr; ++j) {
        if (!jahre.contains(j))
            jahre << j;
    }
    std::sort(jahre.begin(), jahre.end());
    // Signals are blocked so that clear and addItem do not send intermediate texts to SetJahr.
    m_comboJahr->blockSignals(true);
    m_comboJahr->clear();
    for (int j : jahre)
        m_comboJahr->addItem(QString::number(j));
    m_comboJahr->blockSignals(false);
    // Selecting the previous year may or may not emit a change, so the next line sets the year in
    // the view model explicitly either way.
    m_comboJahr->setCurrentIndex(m_comboJahr->findText(QString::number(jahr - 1)));
    m_vm->SetJahr(jahr - 1);
    // Fields are reloaded on every activation, so entries from a run that ended with Abbrechen are
    // replaced by the view model's values.
    Anzeigen();
    ZeigeSeite(1);
}

void TSteuerform::showEvent(QShowEvent* event)
{
    // The fields are refreshed before the base class shows the dialog.
    FormActivate();
    QDialog::showEvent(event);
}

void TSteuerform::Anzeigen()
{
    // The stored kilometres are cut to whole numbers, and the spin box holds values within 0 to
    // 999.
    m_km1->setValue(static_cast<int>(m_vm->KMHome));
    m_km2->setValue(static_cast<int>(m_vm->KMOrt));
    m_zOrt->setText(m_vm->Ort);
    m_checkSim->setChecked(m_vm->SimIsWeiterbildung);
    m_checkEM->setChecked(m_vm->EMIsWeiterbildung);
    m_editWeiter->setText(m_vm->WBSymbols);
    m_time1Hin->setTime(ToQTime(m_vm->TimeHomeHin));
    m_time1Rueck->setTime(ToQTime(m_vm->TimeHomeBack));
    m_time2Hin->setTime(ToQTime(m_vm->TimeOrtHin));
    m_time2Rueck->setTime(ToQTime(m_vm->TimeOrtBack));
    m_checkBox1->setChecked(m_vm->DienstInPauschale);
}

void TSteuerform::Uebernehmen()
{
    // The reverse of Anzeigen, field by field; the year is read again with the same fallback as
    // the combo's handler.
    m_vm->KMHome = static_cast<float>(m_km1->value());
    m_vm->KMOrt = static_cast<float>(m_km2->value());
    m_vm->Ort = m_zOrt->text();
    m_vm->SimIsWeiterbildung = m_checkSim->isChecked();
    m_vm->EMIsWeiterbildung = m_checkEM->isChecked();
    m_vm->WBSymbols = m_editWeiter->text();
    m_vm->TimeHomeHin = FromQTime(m_time1Hin->time());
    m_vm->TimeHomeBack = FromQTime(m_time1Rueck->time());
    m_vm->TimeOrtHin = FromQTime(m_time2Hin->time());
    m_vm->TimeOrtBack = FromQTime(m_time2Rueck->time());
    m_vm->DienstInPauschale = m_checkBox1->isChecked();
    bool ok = false;
    const int j = m_comboJahr->currentText().toInt(&ok);
    m_vm->SetJahr(ok ? j : YearOf(Clock::Date()) - 1);
}

void TSteuerform::Fertig()
{
    // Order matters: the view model gets the fields before Auswerten reads them, and the dialog
    // closes only after the evaluation.
    Uebernehmen();
    m_vm->Auswerten();
    accept();
}

void ShowSteuerberechnung(QWidget* aParent)
{
    // The QPointer turns null if the dialog is deleted, for example with its parent, and the next
    // call then makes a new one; otherwise the first caller's aParent stays the owner.
    static QPointer<TSteuerform> form;
    if (!form)
        form = new TSteuerform(aParent);
    form->exec();
}
