#pragma once
// One section of a layover document: title, description, and one row per
// tag with its icon:
//
//   tag 1 "name"  "Maritim"   -> label "L1name" at left 15, "<b>Maritim</b>", no icon
//   tag 2 "phone" "+49 211"   -> icon "I2phone" (3) at left 15, label "L2phone" at left 35
//
// Texts of the document are shown as text: plain where the frame adds no
// markup, else escaped before they go into rich text, so that only the
// frame's own "<br>" (for "/n") and "<b>" are markup.

#include <QWidget>

class QLabel;
class TSectionsClass;

class TFrameLaySec : public QWidget {
    Q_OBJECT
public:
    explicit TFrameLaySec(QWidget* parent = nullptr);

    void SetSection(const TSectionsClass& aSection);
    void AddTag(const QString& aKey, int i, const QString& aValue);

    // Icon of a tag key: cellphone 0, card_payment 1, adr 2, phone 3,
    // openingtimes 4, mail 6; -1 for any other.
    static int TagImageIndex(const QString& aKey);
    // A stored or read text as it is meant to be read, escaped for rich text.
    static QString AnzeigeHtml(const QString& aText);
    static QPixmap TagIcon(int aIndex);

    QLabel* Title() const { return FTitle; }
    QLabel* Description() const { return FDescription; }
    QWidget* PanelTags() const { return FPanelTags; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void ResizePanels();
    int Zeilenhoehe() const;

    QLabel* FTitle;
    QLabel* FDescription;
    QWidget* FPanelTags;
    int FTags = 0;
};
