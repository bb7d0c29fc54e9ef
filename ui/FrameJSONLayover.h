#pragma once
// The document of the layover service for the current station of a
// TLayoverViewModel: a header with station, exchange rate and times, ten
// category buttons and the entries of the fourteen known categories in
// their fixed order (contacts first, language tips last). A button is
// enabled when the document has its category and scrolls to its first
// entry.
//
// SetLayover raises EQuarnException when the document cannot be read; the
// frame stays hidden then.

#include <QStringList>
#include <QWidget>

#include <array>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class TFrameLayEntry;
class TLayoverViewModel;

class TFrameJSONLayover : public QWidget {
    Q_OBJECT
public:
    explicit TFrameJSONLayover(QWidget* parent = nullptr);

    void SetLayover(TLayoverViewModel* aVM);

    // The fourteen categories in display order.
    static const QStringList& Kategorien();
    // The button of a category index, or nullptr for the four without one.
    QPushButton* Knopf(const QString& aCaption) const;
    // The first entry frame of a category; nullptr when it has none.
    TFrameLayEntry* ErsterEintrag(const QString& aKategorie) const;
    QScrollArea* ScrollContent() const { return FScroll; }
    QLabel* Label(const QString& aName) const;
    void ZeigeKategorie(const QString& aKategorie);

protected:
    // The font size is 10 again at every size of the window; the entries
    // take the scroll box's width.
    void resizeEvent(QResizeEvent* e) override;

private:
    void Leeren();

    TLayoverViewModel* FVM = nullptr;
    QLabel* FTitle;
    QLabel* FLabelWechselkurs;
    QLabel* FLabelWechselkurs2;
    QLabel* FLabelHB;
    QLabel* FLabelLT;
    QLabel* FLabelDiff;
    QScrollArea* FScroll;
    QWidget* FInhalt;
    QVBoxLayout* FInhaltLayout;
    QList<QPushButton*> FKnoepfe;
    std::array<TFrameLayEntry*, 14> FErste{};
};
