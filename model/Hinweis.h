#pragma once
// Notices for the crew member: run-out qualification dates, birthdays, the
// next landing dates, upcoming duties, registrations without aircraft type,
// request deadlines and the alarms of the logbook check. The checks fill the
// one global list, HinweisListe(); the notices pane reads it.
//
// The list is sorted by the key of each notice's category, letter case
// ignored, and holds the newest notice of a key first:
//
//   add Geburtstag "A", Alarm "B", Geburtstag "C", Meldung "D", Request "E"
//   HinweisListe():  Alarm B | Geburtstag C | Geburtstag A | Sonstiges E | Sonstiges D
//
// Three categories share the key "Sonstiges" (Tailsign, Meldung, Request);
// DeleteHinweisCategorie removes one category and leaves the others of the
// key where they are.
//
// Notices are made and read on the user-interface thread only.

#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QObject;

enum class THinweiscategorie {
    cat_Alarm,
    cat_Einsatz,
    cat_Geburtstag,
    cat_Termine,
    cat_Landung,
    cat_Tailsign,
    cat_Meldung,
    cat_Request,
};

// The hook through which a notice could pop up on its own. The program shows
// notices only in the pane, so Execute does nothing here.
class TMyAlertWindow {
public:
    virtual ~TMyAlertWindow() = default;
    QString HeaderText;
    QString MessageText;
    virtual void Execute() { }
};

// An action a notice may offer; no notice of the program carries one.
using TLinkhinweis = std::function<void(QObject* Sender)>;

class THinweis {
public:
    // Empty title and detail, category cat_Alarm, no link, no alert window.
    THinweis() = default;
    virtual ~THinweis() = default;
    THinweis(const THinweis&) = delete;
    THinweis& operator=(const THinweis&) = delete;

    const QString& Titel() const { return FTitel; }
    // Also the attached alert window's HeaderText.
    void SetTitel(const QString& value);
    const QString& Detail() const { return FDetail; }
    // Also the attached alert window's MessageText. Mini-HTML for duty and
    // request notices, plain text otherwise.
    void SetDetail(const QString& value);

    THinweiscategorie Categorie = THinweiscategorie::cat_Alarm;
    QString Hint;                // landing notices: the dates of the last three landings
    TLinkhinweis Link;
    // Owned by the notice; none unless someone attaches one.
    std::unique_ptr<TMyAlertWindow> AlertWindow;

    // The key of the category in the list: "Alarm", "Einsatz", "Geburtstag",
    // "Termine", "Landungen", and "Sonstiges" for Tailsign, Meldung and Request.
    QString ID() const;
    // ID, Titel and Detail joined without separator.
    QString UID() const;

    static QString IDOf(THinweiscategorie categorie);

    // Inserts the notice into HinweisListe() before the notices of its key;
    // the list owns it then. Unless its category is cat_Einsatz, cat_Landung
    // or cat_Request, the attached alert window runs. Returns the notice.
    static THinweis* AddToHinweisList(std::unique_ptr<THinweis> hinweis);

private:
    QString FTitel;
    QString FDetail;
};

// A sorted, owning list of (key, notice) pairs; equal keys are allowed.
class THinweisListe {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    const QString& Keys(int index) const { return FItems.at(static_cast<size_t>(index)).first; }
    THinweis* Items(int index) const { return FItems.at(static_cast<size_t>(index)).second.get(); }
    // Inserts before the notices already stored under the key.
    THinweis* Add(const QString& key, std::unique_ptr<THinweis> hinweis);
    // The index of the first notice of the key (or where it would go); true
    // when the key is there. Letter case is ignored.
    bool Find(const QString& key, int& index) const;
    int IndexOf(const THinweis* hinweis) const;
    // Removes and frees the notice at the index; an index outside the list does nothing.
    void Delete(int index);
    void Clear();

private:
    std::vector<std::pair<QString, std::unique_ptr<THinweis>>> FItems;
};

// The one notice list of the run, empty at first.
THinweisListe& HinweisListe();

// Removes (and frees) every notice of the category; the others keep their order.
void DeleteHinweisCategorie(THinweiscategorie categorie);
