#pragma once
// A list of large rows for touch use, grouped in sections: every row belongs
// to a category (for the logbook month: a day), and each category is shown
// as a section 20 pixels high followed by its rows in the order they were
// added. A header and a footer in markup stay above and below the rows.
//
//   list.BeginUpdate();
//   list.AddCategory("01.03.24 Fr", 1);  list.AddCategory("02.03.24 Sa", 2);
//   list.AddItem({.Caption = "LH400", .Notes = "<B>FRA</B><IND x=\"50\">08:00", .CategoryID = 2, ...});
//   list.EndUpdate();                    // laid out and painted once
//   list.FocusCategory(2);               // the section of the 2nd at the top
//
// A click (or tap) on a row with a height above 1 selects it and emits
// ItemSelected; Up and Down move the selection. Rows of height 1 only mark
// their category and cannot be selected. Rows of a category that was not
// added come after the last section.
//
// The markup is that of ui/MiniHTML.h (<B>, <BR>, <IND x="p">) with the
// list's font mark, which NachQtHtml turns into Qt rich text:
//
//   <FONT size = "10" bgcolor="#FF7F3B">08:12</FONT>
//     -> <span style="font-size:10pt; background-color:#FF7F3B">08:12</span>
//   <FONT color="#2F913B">LDG</FONT>  -> <span style="color:#2F913B">LDG</span>

#include "ui/SmoothListBoxItem.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QList>
#include <QRect>
#include <QString>

#include <vector>

class TSmoothListBox : public QAbstractScrollArea {
    Q_OBJECT
public:
    struct TCategory {
        QString Text;
        int ID = 0;
    };

    explicit TSmoothListBox(QWidget* parent = nullptr);
    ~TSmoothListBox() override;

    // Between them nothing is laid out or painted.
    void BeginUpdate();
    void EndUpdate();

    // Rows and categories; the selection goes.
    void Clear();
    void AddCategory(const QString& aText, int aID);
    // The index of the new row.
    int AddItem(const TSmoothListBoxItem& aItem);
    int Count() const { return int(m_items.size()); }
    const TSmoothListBoxItem& Item(int aIndex) const { return m_items.at(size_t(aIndex)); }
    const QList<TCategory>& Categories() const { return m_categories; }

    // -1 while none is selected.
    int SelectedItemIndex() const { return m_selected; }
    // Selects the row (ignored for a row that cannot be selected), brings it into
    // view and emits ItemSelected.
    void SetSelectedItemIndex(int aIndex);
    // Scrolls the section of the category to the top (as far as the list reaches).
    void FocusCategory(int aID);
    // The first row of the view (a section counts as none): its index, -1 when
    // a section or nothing is at the top.
    int TopItemIndex() const;

    // Where a row and a section lie in the viewport (scrolled); empty when
    // unknown.
    QRect ItemRect(int aIndex) const;
    QRect SectionRect(int aID) const;

    void SetHeaderText(const QString& aText);
    void SetFooterText(const QString& aText);
    QString HeaderText() const;
    QString FooterText() const;

    // Colours of header, footer and sections (gradient from start to end),
    // of the list behind the rows, of the rows, and of the header font.
    void SetColors(const QColor& aGradientStart, const QColor& aGradientEnd, const QColor& aListColor,
                   const QColor& aItemColor, const QColor& aHeaderFontColor);

    static constexpr int SectionHeight = 20;
    static QString NachQtHtml(const QString& aMarkup);

Q_SIGNALS:
    void ItemSelected(int aIndex);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct TZeile {
        bool Section = false;
        int Index = 0;   // of the category or the row
        int Y = 0;
        int H = 0;
    };
    class TBand;

    void Layout();
    void PlaceBands();
    const TZeile* ZeileBei(int y) const;
    const TZeile* ZeileVonItem(int aIndex) const;
    void PaintItem(QPainter& p, const QRect& r, int aIndex) const;
    void PaintSection(QPainter& p, const QRect& r, int aCategory) const;
    bool Waehlbar(int aIndex) const;

    std::vector<TSmoothListBoxItem> m_items;
    QList<TCategory> m_categories;
    std::vector<TZeile> m_zeilen;
    int m_hoehe = 0;
    int m_selected = -1;
    int m_update = 0;
    TBand* m_header = nullptr;
    TBand* m_footer = nullptr;
    QColor m_start = QColor(230, 236, 245);
    QColor m_ende = QColor(200, 210, 225);
    QColor m_listColor = Qt::white;
    QColor m_itemColor = Qt::white;
    QColor m_headerFont = Qt::black;
};
