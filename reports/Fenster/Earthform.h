#pragma once
// The window "Erde": the globe of the routes flown (TEarthView) with the
// panel "Einstellung" for short and long haul routes and their colours, day
// and night, the speed of the Earth and the stars.
//
//   ShowGlobus(mainWindow)   opens it modally; routes read at opening and
//                            again when a route box or colour changes
//
// The day and night pictures are NASA Visible Earth pictures: the files
// "earth.jpg" and "night.jpg" of the program folder's "Erde" folder, else
// those of the packaged planet imagery; without them the Earth is plain
// blue. The sky comes from two files of the program folder, which the build
// makes and installs: "Yale_BSC.stars" (the stars, core/Sternkatalog.h),
// read while "Sterne" ([Erde] Sterne) is on, and "Constellations.dat" (the
// constellation lines, faded in with "Sterne"). Without them the sky stays
// black and the window works as before. "How to use" shows the guide
// "infoearth.html" of the program folder in the browser window.

#include <QColor>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSlider;
class QToolButton;
class QWidget;
class TEarthView;
class TEarthViewModel;

class TEarthform : public QDialog {
    Q_OBJECT
public:
    explicit TEarthform(QWidget* parent = nullptr);
    ~TEarthform() override;

    TEarthViewModel* ViewModel() const { return m_viewModel; }
    TEarthView* View() const { return m_view; }
    QCheckBox* checkKurz() const { return m_checkKurz; }
    QCheckBox* CheckLang() const { return m_checkLang; }
    QComboBox* ColorKurz() const { return m_colorKurz; }
    QComboBox* ColorLang() const { return m_colorLang; }
    QRadioButton* RadioTagNacht() const { return m_radioTagNacht; }
    QRadioButton* RadioTag() const { return m_radioTag; }
    QRadioButton* RadioNacht() const { return m_radioNacht; }
    QSlider* ErdeRot() const { return m_erdeRot; }
    QCheckBox* Sterneslider() const { return m_sterne; }
    QLabel* Label1() const { return m_label1; }
    QLabel* Waitpanel() const { return m_wait; }

    // Reads the routes again with the boxes and colours as they are.
    void LoadFluege();
    void OnlyDay();
    void OnlyNight();
    void NightandDay();
    // Empties the sky and, while [Erde] Sterne is on, fills it from
    // "Yale_BSC.stars" when that file is there.
    void LadeSterne();

    // The files of the day and night pictures; empty when there are none.
    static QString TexturDatei(const QString& aName);
    // The route colours of the run (money green and sky blue at first).
    static QColor& KurzFarbe();
    static QColor& LangFarbe();

private:
    void SterneGeaendert(bool aAn);

    TEarthViewModel* m_viewModel = nullptr;
    TEarthView* m_view = nullptr;
    QToolButton* m_einstellung = nullptr;
    QWidget* m_panel = nullptr;
    QCheckBox* m_checkKurz = nullptr;
    QCheckBox* m_checkLang = nullptr;
    QComboBox* m_colorKurz = nullptr;
    QComboBox* m_colorLang = nullptr;
    QRadioButton* m_radioTagNacht = nullptr;
    QRadioButton* m_radioTag = nullptr;
    QRadioButton* m_radioNacht = nullptr;
    QSlider* m_erdeRot = nullptr;
    QCheckBox* m_sterne = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_wait = nullptr;
};

// Opens the globe modally over the parent.
void ShowGlobus(QWidget* aParent);
