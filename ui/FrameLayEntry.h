#pragma once
// One entry of a layover document: its category with the rating stars and
// the number of ratings, then its sections one below the other.
//
//   rating 3.7, ratingCount 12 -> stars image 3, "(12)"
//   ratingCount 0              -> neither shown

#include <QWidget>

class QLabel;
class TEntryClass;

class TFrameLayEntry : public QWidget {
    Q_OBJECT
public:
    explicit TFrameLayEntry(QWidget* parent = nullptr);

    void SetEntry(const TEntryClass& aEntry);

    QLabel* Categorie() const { return FCategorie; }
    QLabel* Rating() const { return FRating; }
    QLabel* RatingCount() const { return FRatingCount; }
    QWidget* PanelContent() const { return FPanelContent; }

    // Five stars, the first n filled.
    static QString Sterne(int n);

private:
    QLabel* FCategorie;
    QLabel* FRating;
    QLabel* FRatingCount;
    QWidget* FPanelContent;
};
