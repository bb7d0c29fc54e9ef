/*
 * A calculator dialog. A table lays out its keys, and each button, like each mapped keyboard key,
 * sends a key string to Druecke. Druecke passes it to TRechenwerk::Tasten, and Zeige then
 * refreshes the display and enables "Übernehmen" only while there is no error. Execute loads Value
 * into the arithmetic before every showing. Uebernehmen runs Gleich and writes Value back and
 * accepts only when that gives no error.
 */
#include "Framework/CalculatorDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The keys as they are laid out; the text of a key is what TRechenwerk::Tasten reads,
// but for the clear keys, which show their usual names.
struct TTaste {
    const char* text;
    const char* taste;
    int zeile, spalte;
};

// Six rows of four columns, with "%" alone in row 5, column 3. Each key string also names its
// button ("Taste" + key) and is stored in the "taste" property that Taste() searches.
constexpr TTaste cTasten[] = {
    {"C", "C", 0, 0},  {"CE", "E", 0, 1}, {"←", "<", 0, 2}, {"÷", "/", 0, 3},
    {"7", "7", 1, 0},  {"8", "8", 1, 1},  {"9", "9", 1, 2}, {"×", "*", 1, 3},
    {"4", "4", 2, 0},  {"5", "5", 2, 1},  {"6", "6", 2, 2}, {"−", "-", 2, 3},
    {"1", "1", 3, 0},  {"2", "2", 3, 1},  {"3", "3", 3, 2}, {"+", "+", 3, 3},
    {"±", "±", 4, 0},  {"0", "0", 4, 1},  {",", ",", 4, 2}, {"=", "=", 4, 3},
    {"%", "%", 5, 3},
};

}   // namespace

TCalculatorDialog::TCalculatorDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("sCalculator1"));
    setWindowTitle(QStringLiteral("Calculator"));
    auto* layout = new QVBoxLayout(this);
    m_anzeige = new QLineEdit(this);
    m_anzeige->setObjectName(QStringLiteral("Anzeige"));
    m_anzeige->setReadOnly(true);
    m_anzeige->setAlignment(Qt::AlignRight);
    // The display and the keys never take focus, so every key press reaches keyPressEvent instead
    // of a focused button.
    m_anzeige->setFocusPolicy(Qt::NoFocus);
    QFont f = m_anzeige->font();
    f.setPointSize(16);
    m_anzeige->setFont(f);
    layout->addWidget(m_anzeige);
    auto* raster = new QGridLayout;
    for (const TTaste& t : cTasten) {
        auto* b = new QPushButton(QString::fromUtf8(t.text), this);
        const QString taste = QString::fromUtf8(t.taste);
        b->setObjectName(QStringLiteral("Taste") + taste);
        b->setProperty("taste", taste);
        b->setFocusPolicy(Qt::NoFocus);
        // No button is auto-default, so Enter reaches keyPressEvent as "=" instead of clicking a
        // button.
        b->setAutoDefault(false);
        b->setMinimumSize(48, 36);
        raster->addWidget(b, t.zeile, t.spalte);
        // The lambda captures the key string by value, since the loop's QString is gone when the
        // click comes.
        connect(b, &QPushButton::clicked, this, [this, taste] { Druecke(taste); });
    }
    layout->addLayout(raster);
    auto* knoepfe = new QDialogButtonBox(this);
    m_uebernehmen = knoepfe->addButton(QStringLiteral("Übernehmen"), QDialogButtonBox::AcceptRole);
    m_uebernehmen->setObjectName(QStringLiteral("Uebernehmen"));
    m_uebernehmen->setAutoDefault(false);
    QPushButton* abbrechen = knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    abbrechen->setAutoDefault(false);
    connect(m_uebernehmen, &QPushButton::clicked, this, &TCalculatorDialog::Uebernehmen);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(knoepfe);
    Zeige();
}

bool TCalculatorDialog::Execute()
{
    // The display starts from Value at each showing, whatever the earlier showing left.
    m_werk.SetWert(Value);
    Zeige();
    return exec() == QDialog::Accepted;
}

QPushButton* TCalculatorDialog::Taste(const QString& aText) const
{
    // Searches every child button. The dialog-box buttons have no "taste" property, so their value
    // reads as an empty string.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        if (b->property("taste").toString() == aText)
            return b;
    }
    return nullptr;
}

QString TCalculatorDialog::Anzeige() const
{
    return m_anzeige->text();
}

void TCalculatorDialog::Druecke(const QString& aTaste)
{
    m_werk.Tasten(aTaste);
    Zeige();
}

void TCalculatorDialog::Zeige()
{
    m_anzeige->setText(m_werk.Anzeige());
    m_uebernehmen->setEnabled(!m_werk.Fehler());
}

void TCalculatorDialog::Uebernehmen()
{
    // The pending operation is completed first. Zeige then shows either the result or the error.
    m_werk.Gleich();
    Zeige();
    if (m_werk.Fehler())
        return;
    Value = m_werk.Wert();
    accept();
}

void TCalculatorDialog::keyPressEvent(QKeyEvent* event)
{
    QString taste;
    switch (event->key()) {
    case Qt::Key_Return:
    // Enter gives "=", Backspace gives "<" (one character back) and Delete gives "E" (clear
    // entry), matching the on-screen keys.
    case Qt::Key_Enter: taste = QStringLiteral("="); break;
    case Qt::Key_Backspace: taste = QStringLiteral("<"); break;
    case Qt::Key_Delete: taste = QStringLiteral("E"); break;
    // Escape goes to QDialog, which rejects and leaves Value untouched.
    case Qt::Key_Escape: QDialog::keyPressEvent(event); return;
    default: {
        const QString t = event->text();
        // Single characters from this set pass unchanged, so "." reaches the arithmetic as "." and
        // not as ",". "±" has no keyboard key.
        if (t.size() == 1 && QStringLiteral("0123456789,.+-*/=%").contains(t))
            taste = t;
        else if (t.compare(QStringLiteral("c"), Qt::CaseInsensitive) == 0)
            taste = QStringLiteral("C");
    }
    }
    // Unmapped keys go on to QDialog.
    if (taste.isEmpty()) {
        QDialog::keyPressEvent(event);
        return;
    }
    Druecke(taste);
}
