/*
 * Implements the dialog backend with Qt widgets. Each dialog is parented through DialogParent, to
 * the active modal widget or else the active window. File dialogs are Qt's own, and NameFilters
 * builds their filters from the pipe-separated notation with each mask made case-free. Folder
 * choice is left to TSicherform, which validates before it closes. LadeUebersetzungen installs
 * Qt's German translation at most once per process.
 */
#include "Framework/WidgetDialogBackend.h"

#include "Framework/Sicherform.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QWidget>

namespace {
QWidget* DialogParent()
{
    // A modal dialog comes first, so a box opened from inside one stacks above it; with no active
    // window the parent is null and the dialog is top-level.
    QWidget* w = QApplication::activeModalWidget();
    if (!w)
        w = QApplication::activeWindow();
    return w;
}

// A message box is as wide as its text, and a short text left the title
// bar too narrow for its caption ("ICA…port"). The box is widened for the
// caption in a bold title font beside the window's icon and three buttons;
// a spacer is the width the box keeps when it sizes itself on showing.
void BreitFuerTitel(QMessageBox& box)
{
    QFont fett = QApplication::font();
    fett.setBold(true);
    // Caption width in the bold font plus four title-bar heights, the room for the icon and the
    // three buttons.
    const int breite = QFontMetrics(fett).horizontalAdvance(box.windowTitle())
        + 4 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    // Only a grid layout gets the spacer, in a new zero-height row spanning every column; any
    // other layout leaves the box as it is.
    if (auto* gitter = qobject_cast<QGridLayout*>(box.layout()))
        gitter->addItem(new QSpacerItem(breite, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), gitter->rowCount(), 0,
                        1, gitter->columnCount());
}

// "*.ics" becomes "*.[iI][cC][sS]", so that PLAN.ICS is offered as well.
QString CaseFreeMask(const QString& mask)
{
    QString out;
    for (QChar c : mask) {
        // Only letters with distinct cases get a bracket pair; "*", "." and digits stay as they
        // are.
        if (c.isLetter() && c.toLower() != c.toUpper())
            out += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}
}

void TWidgetDialogBackend::LadeUebersetzungen(QCoreApplication& app)
{
    // The static flag makes every later call return at once, so the translator is never installed
    // twice.
    static bool geladen = false;
    if (geladen)
        return;
    geladen = true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* name : {"qtbase_de"}) {
        // The application owns the translator, so it lives as long as the application; one that
        // fails to load is deleted instead.
        auto* translator = new QTranslator(&app);
        if (translator->load(QString::fromLatin1(name), folder))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

void TWidgetDialogBackend::Meldung(const QString& text, const QString& titel)
{
    QMessageBox box(QMessageBox::Information, titel, text, QMessageBox::Ok, DialogParent());
    BreitFuerTitel(box);
    box.exec();
}

bool TWidgetDialogBackend::JaNein(const QString& message)
{
    // A question box with no title and no widening, unlike Meldung.
    QMessageBox box(QMessageBox::Question, QString(), message, QMessageBox::Yes | QMessageBox::No, DialogParent());
    const int answer = box.exec();
    QCoreApplication::processEvents();
    // Any answer other than Yes counts as No.
    return answer == QMessageBox::Yes;
}

QStringList TWidgetDialogBackend::NameFilters(const QString& filter)
{
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // The parts are read in pairs of description and masks; a trailing odd part is ignored.
    // "Roster|*.ics;*.ical" gives "Roster (*.[iI][cC][sS] *.[iI][cC][aA][lL])".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList masks;
        // Empty masks from ";;" are skipped, and each mask is trimmed before it is made case-free.
        for (const QString& m : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            masks << CaseFreeMask(m.trimmed());
        out << parts.at(i).trimmed() + QStringLiteral(" (") + masks.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out;
}

namespace {
// Runs the program's file dialog (Qt's own, masks without their details) for
// opening or saving; the first file chosen, or an empty text when cancelled.
QString Dateidialog(const QString& path, const QString& filter, QFileDialog::AcceptMode modus, const QString& vorschlag)
{
    QFileDialog dialog(DialogParent(), QString(), path);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // Opening needs an existing file; saving accepts any name.
    dialog.setFileMode(modus == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setAcceptMode(modus);
    const QStringList filters = TWidgetDialogBackend::NameFilters(filter);
    // With an empty or unpaired filter no filters are set, and the dialog lists every file.
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!vorschlag.isEmpty())
        dialog.selectFile(vorschlag);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}
}   // namespace

QStringList TWidgetDialogBackend::OpenDialog(const QString& path, const QString& filter)
{
    const QString datei = Dateidialog(path, filter, QFileDialog::AcceptOpen, QString());
    // At most one file; an empty list when cancelled.
    return datei.isEmpty() ? QStringList() : QStringList{datei};
}

QString TWidgetDialogBackend::SaveDialog(const QString& path, const QString& filter, const QString& vorschlag)
{
    return Dateidialog(path, filter, QFileDialog::AcceptSave, vorschlag);
}

QString TWidgetDialogBackend::OrdnerDialog(const QString& titel, const QString& label, const QString& ordner)
{
    TSicherform form(DialogParent(), titel, label, ordner);
    if (form.exec() != QDialog::Accepted)
        return {};
    return form.Ordner();
}

bool TWidgetDialogBackend::FormularSaveScreenShot(const QString& fileName, WId window)
{
    // Only a window id that belongs to one of this process's widgets is found; any other id gives
    // false.
    QWidget* w = QWidget::find(window);
    if (!w)
        return false;
    QPixmap picture;
    // The whole window with its frame, as it stands on the screen; where the
    // platform has no screen to copy from, the window paints itself.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        if (QScreen* screen = w->screen()) {
            const QRect frame = w->frameGeometry();
            // Window id 0 grabs from the screen itself, so the frame's rectangle is copied as it
            // is shown there, title bar included.
            picture = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        }
    }
    if (picture.isNull())
        picture = w->grab();
    if (picture.isNull())
        return false;
    // Always written as BMP, whatever the file name's extension; false when writing fails.
    return picture.save(fileName, "BMP");
}

QString TWidgetDialogBackend::Passwort(const QString& label, bool& verdeckt)
{
    QDialog dlg(DialogParent());
    dlg.setWindowTitle(QStringLiteral("Passwort"));
    auto* layout = new QVBoxLayout(&dlg);
    layout->addWidget(new QLabel(label, &dlg));
    auto* edit = new QLineEdit(&dlg);
    edit->setObjectName(QStringLiteral("PasswortEdit"));
    layout->addWidget(edit);
    auto* box = new QCheckBox(QStringLiteral("verdeckte Eingabe"), &dlg);
    box->setObjectName(QStringLiteral("CheckBox1"));
    box->setChecked(verdeckt);
    layout->addWidget(box);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    layout->addWidget(buttons);
    auto masken = [edit](bool an) { edit->setEchoMode(an ? QLineEdit::Password : QLineEdit::Normal); };
    // The masking is applied once before showing, because toggled fires only on a change.
    masken(verdeckt);
    QObject::connect(box, &QCheckBox::toggled, edit, masken);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    edit->setFocus();
    const bool ok = dlg.exec() == QDialog::Accepted;
    // The box's state is handed back even after Cancel, so the caller keeps the user's choice.
    verdeckt = box->isChecked();
    return ok ? edit->text() : QString();
}
