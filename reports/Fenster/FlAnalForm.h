#pragma once
// The modal window "Flug-Analyse" around one flight-analysis panel. One
// window for the whole run: its inputs, airports and last results stay
// between openings.
//
//   ShowFlugAnalyse(mainWindow, &leg)      loads the leg, calculates, shows
//   ShowFlugAnalyse(mainWindow, nullptr)   shows the window as it was left

#include <QDialog>

class TFlugAnalFrame;
class TFlugbuchitem;

class TFlugAnalForm : public QDialog {
    Q_OBJECT
public:
    explicit TFlugAnalForm(QWidget* parent = nullptr);

    TFlugAnalFrame* FlugAnalFrame() const { return m_frame; }

    // The window of the run, made on first use with the given owner.
    static TFlugAnalForm* Instance(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;

private:
    TFlugAnalFrame* m_frame = nullptr;
};

// Shows the analysis window modally, first loaded with the leg when one is given.
void ShowFlugAnalyse(QWidget* aParent, const TFlugbuchitem* aFlug);
