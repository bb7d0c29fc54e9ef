/*
 * Builds the leg page as a grid with captions in the first column and bold values spanning the two
 * columns to their right, then binds those values one way to the view model, which is made at the
 * end of the constructor. A mouse release on one of the four time labels reaches the event filter.
 * The filter loads that label's hours and minutes into the popup's spinners and opens the popup
 * beside the label. Every spinner change, whether from the user, the popup's opening or its
 * "Heute" button, rewrites the time shown in the flight number's panel.
 */
#include "ui/FrameFlugEntry.h"

#include "core/BindExpression.h"
#include "core/BindSourceAdapter.h"
#include "core/DateTime.h"
#include "ui/FlugEntryViewModel.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TFrameFlugEntry::TFrameFlugEntry(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrameFlugEntry"));
    auto* raster = new QGridLayout(this);
    // Each value label gets a 12 point bold font and the given object name, so it can be looked up
    // by that name.
    auto wert = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        QFont f = l->font();
        f.setPointSize(12);
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    auto titel = [this](const QString& text) { return new QLabel(text, this); };

    // The flight number's panel also shows the time chosen in the popup.
    auto* panelFlugNr = new QFrame(this);
    panelFlugNr->setObjectName(QStringLiteral("PanelFlugNr"));
    panelFlugNr->setFrameShape(QFrame::StyledPanel);
    auto* pl = new QHBoxLayout(panelFlugNr);
    LabelFlugNr = wert("LabelFlugNr");
    PanelFlugNrZeit = new QLabel(panelFlugNr);
    PanelFlugNrZeit->setObjectName(QStringLiteral("PanelFlugNrZeit"));
    // Stretch 1 lets the flight number take the panel's spare width, which keeps the chosen time
    // at the panel's right edge.
    pl->addWidget(LabelFlugNr, 1);
    pl->addWidget(PanelFlugNrZeit);

    LabelDatum = wert("LabelDatum");
    LabelVon = wert("LabelVon");
    LabelNach = wert("LabelNach");
    LabelPlanStart = wert("LabelPlanStart");
    LabelPlanEnde = wert("LabelPlanEnde");
    LabelIstStart = wert("LabelIstStart");
    LabelIstEnde = wert("LabelIstEnde");
    LabelFlugzeit = wert("LabelFlugzeit");
    LabelPlanFlugzeit = wert("LabelPlanFlugzeit");
    LabelMuster = wert("LabelMuster");
    LabelKZ = wert("LabelKZ");
    LabelDelay = wert("LabelDelay");
    LabelDelay->setWordWrap(true);

    int r = 0;
    raster->addWidget(titel(QStringLiteral("FlugNr")), r, 0);
    raster->addWidget(panelFlugNr, r++, 1, 1, 2);
    raster->addWidget(titel(QStringLiteral("Datum")), r, 0);
    raster->addWidget(LabelDatum, r++, 1, 1, 2);
    raster->addWidget(titel(QStringLiteral("Von")), r, 0);
    raster->addWidget(LabelVon, r++, 1, 1, 2);
    raster->addWidget(titel(QStringLiteral("Nach")), r, 0);
    raster->addWidget(LabelNach, r++, 1, 1, 2);
    // The plan, actual and block time rows split their pair of values across the two value columns
    // instead of spanning both.
    raster->addWidget(titel(QStringLiteral("Plan")), r, 0);
    raster->addWidget(LabelPlanStart, r, 1);
    raster->addWidget(LabelPlanEnde, r++, 2);
    raster->addWidget(titel(QStringLiteral("Ist")), r, 0);
    raster->addWidget(LabelIstStart, r, 1);
    raster->addWidget(LabelIstEnde, r++, 2);
    raster->addWidget(titel(QStringLiteral("Flugzeit")), r, 0);
    raster->addWidget(LabelFlugzeit, r, 1);
    raster->addWidget(LabelPlanFlugzeit, r++, 2);
    raster->addWidget(titel(QStringLiteral("Aircraft")), r, 0);
    raster->addWidget(LabelMuster, r++, 1, 1, 2);
    raster->addWidget(titel(QStringLiteral("KZ")), r, 0);
    raster->addWidget(LabelKZ, r++, 1, 1, 2);
    raster->addWidget(titel(QStringLiteral("Delay")), r, 0);
    raster->addWidget(LabelDelay, r++, 1, 1, 2);
    sEdit1 = new QLineEdit(this);
    sEdit1->setObjectName(QStringLiteral("sEdit1"));
    raster->addWidget(sEdit1, r++, 1, 1, 2);

    // A date of the leg, chosen by spinners.
    auto* datum = new QHBoxLayout;
    // The date spinners are held in no member, so only their object names reach them. Each one
    // wraps: a step above the top of its range returns to the bottom, and the day allows 31 in
    // every month.
    auto spinner = [this](const char* name, int von, int bis) {
        auto* s = new QSpinBox(this);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(von, bis);
        s->setWrapping(true);
        return s;
    };
    datum->addWidget(spinner("DatumTag", 1, 31));
    datum->addWidget(spinner("DatumMonat", 1, 12));
    datum->addWidget(spinner("DatumJahr", 1970, 2050));
    raster->addLayout(datum, r++, 1, 1, 2);
    // The stretch row under the last row keeps all rows at the top, and column 2 takes any spare
    // width.
    raster->setRowStretch(r, 1);
    raster->setColumnStretch(2, 1);

    // Qt::Popup makes the frame its own top-level window that closes on a click outside it, which
    // is why ZeigeTimePopup places it in global coordinates.
    TimePopup = new QFrame(this, Qt::Popup);
    TimePopup->setObjectName(QStringLiteral("TimePopup"));
    TimePopup->setFrameShape(QFrame::Box);
    auto* tl = new QVBoxLayout(TimePopup);
    tl->addWidget(new QLabel(QStringLiteral("Time"), TimePopup));
    auto* spalten = new QHBoxLayout;
    TimeStunde = new QSpinBox(TimePopup);
    TimeStunde->setObjectName(QStringLiteral("TimeStunde"));
    TimeStunde->setRange(0, 23);
    TimeStunde->setWrapping(true);
    TimeMinute = new QSpinBox(TimePopup);
    TimeMinute->setObjectName(QStringLiteral("TimeMinute"));
    TimeMinute->setRange(0, 59);
    TimeMinute->setWrapping(true);
    spalten->addWidget(TimeStunde);
    spalten->addWidget(TimeMinute);
    tl->addLayout(spalten);
    HeuteButton = new QPushButton(QStringLiteral("Heute"), TimePopup);
    tl->addWidget(HeuteButton);
    // Both spinners feed the same slot, so after any single change the panel shows the hour and
    // minute as they now stand.
    connect(TimeStunde, &QSpinBox::valueChanged, this, &TFrameFlugEntry::SpinnerGeaendert);
    connect(TimeMinute, &QSpinBox::valueChanged, this, &TFrameFlugEntry::SpinnerGeaendert);
    // The seconds and milliseconds of the current time are decoded but dropped. Setting the two
    // spinners may call the slot twice, and the last call shows the final pair.
    connect(HeuteButton, &QPushButton::clicked, this, [this] {
        const TDateTime jetzt = Clock::Now();
        int h = 0, m = 0, s = 0, ms = 0;
        DecodeTime(jetzt, h, m, s, ms);
        TimeStunde->setValue(h);
        TimeMinute->setValue(m);
    });

    // Only these four labels get the filter, so eventFilter reacts to releases on them alone.
    for (QLabel* l : {LabelPlanStart, LabelPlanEnde, LabelIstStart, LabelIstEnde}) {
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    // Called last because the bindings it makes need every label above to exist already.
    ViewModel();
}

TFrameFlugEntry::~TFrameFlugEntry()
{
    // The expression is released first and then the view model, while the bound labels still
    // exist; QWidget deletes its child widgets only after this body.
    delete FFlugNrAusdruck;
    FFlugNrAusdruck = nullptr;
    fViewModel.reset();
}

TFlugEntryViewModel* TFrameFlugEntry::ViewModel()
{
    // Made once; later calls return the same model.
    if (!fViewModel) {
        fViewModel = std::make_unique<TFlugEntryViewModel>();
        TFlugEntryViewModel* vm = fViewModel.get();
        const QString text = QStringLiteral("text");
        vm->BindProperty(QStringLiteral("AktFlug.FlugNr"), LabelFlugNr, text);
        vm->BindPropertyDatetime(QStringLiteral("AktFlug.Schichtdatum"), LabelDatum, text,
                                 QStringLiteral("dd.mm.yyyy"));
        vm->BindProperty(QStringLiteral("AktFlug.Von"), LabelVon, text);
        vm->BindProperty(QStringLiteral("AktFlug.Nach"), LabelNach, text);
        vm->BindProperty(QStringLiteral("AktFlug.KZ"), LabelKZ, text);
        vm->BindProperty(QStringLiteral("AktFlug.Muster"), LabelMuster, text);
        vm->BindProperty(QStringLiteral("AktFlug.FormatDelay"), LabelDelay, text);
        // ZeigeTimePopup reads the hours from characters 0-1 and the minutes from characters 3-4
        // of these labels' text, so it depends on this format.
        const QString hhnn = QStringLiteral("hh:nn");
        vm->BindPropertyDatetime(QStringLiteral("AktFlug.Ist.UTCStart"), LabelIstStart, text, hhnn);
        vm->BindPropertyDatetime(QStringLiteral("AktFlug.Plan.UTCStart"), LabelPlanStart, text, hhnn);
        vm->BindPropertyDatetime(QStringLiteral("AktFlug.Ist.UTCEnde"), LabelIstEnde, text, hhnn);
        vm->BindPropertyDatetime(QStringLiteral("AktFlug.Plan.UTCEnde"), LabelPlanEnde, text, hhnn);
        vm->BindPropertyDatetime(QStringLiteral("AktFlug.Flugzeit"), LabelFlugzeit, text, hhnn);
        vm->BindPropertyDatetime(QStringLiteral("AktFlug.FlugzeitPlanned"), LabelPlanFlugzeit, text, hhnn);
        FFlugNrAusdruck = vm->BindExpression(sEdit1, QStringLiteral("text"), QStringLiteral("AktFlug.FlugNr"));
        // The adapter is parented to the page, so Qt deletes it with the page. Refresh is called
        // only after every binding and the adapter are set up.
        FlugEntryAdapter = new TAdapterBindSource(this);
        vm->BindToAdapterSource(FlugEntryAdapter);
        vm->Refresh();
    }
    return fViewModel.get();
}

bool TFrameFlugEntry::eventFilter(QObject* watched, QEvent* event)
{
    // The release, not the press, opens the popup, and returning true keeps the label from
    // receiving the event.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (auto* l = qobject_cast<QLabel*>(watched)) {
            ZeigeTimePopup(l);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFrameFlugEntry::ZeigeTimePopup(QLabel* aLabel)
{
    // For "07:45" the spinners get 7 and 45; an empty or non-numeric text gives 0 for both.
    const QString t = aLabel->text();
    TimeStunde->setValue(t.mid(0, 2).toInt());
    TimeMinute->setValue(t.mid(3, 2).toInt());
    TimePopup->adjustSize();
    // The popup opens 4 pixels to the right of the label's right edge, level with the label's top.
    TimePopup->move(aLabel->mapToGlobal(QPoint(aLabel->width() + 4, 0)));
    TimePopup->show();
}

void TFrameFlugEntry::SpinnerGeaendert()
{
    // %.2d pads each value to two digits, so 7 and 5 show as "07:05".
    PanelFlugNrZeit->setText(QString::asprintf("%.2d:%.2d", TimeStunde->value(), TimeMinute->value()));
}
