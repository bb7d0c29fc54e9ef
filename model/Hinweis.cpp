/*
 * Implements notices and their one global list. The setters copy title and detail into an attached
 * alert window, and IDOf maps each category to its list key. AddToHinweisList files a notice under
 * that key and runs its alert unless the category comes in bulk. THinweisListe keeps its pairs
 * ordered by key, letter case ignored, through a binary search in Find.
 */
#include "model/Hinweis.h"

#include <algorithm>

void THinweis::SetTitel(const QString& value)
{
    FTitel = value;
    if (AlertWindow)
        AlertWindow->HeaderText = value;
}

void THinweis::SetDetail(const QString& value)
{
    FDetail = value;
    if (AlertWindow)
        AlertWindow->MessageText = value;
}

QString THinweis::IDOf(THinweiscategorie categorie)
{
    switch (categorie) {
    case THinweiscategorie::cat_Alarm:
        return QStringLiteral("Alarm");
    case THinweiscategorie::cat_Einsatz:
        return QStringLiteral("Einsatz");
    case THinweiscategorie::cat_Geburtstag:
        return QStringLiteral("Geburtstag");
    case THinweiscategorie::cat_Termine:
        return QStringLiteral("Termine");
    case THinweiscategorie::cat_Landung:
        return QStringLiteral("Landungen");
    case THinweiscategorie::cat_Tailsign:
    case THinweiscategorie::cat_Meldung:
    case THinweiscategorie::cat_Request:
        break;
    }
    // Tailsign, Meldung and Request break to here, so all three share this one key.
    return QStringLiteral("Sonstiges");
}

QString THinweis::ID() const
{
    return IDOf(Categorie);
}

QString THinweis::UID() const
{
    // For example, a Geburtstag notice titled "T" with detail "D" gives "GeburtstagTD".
    return ID() + FTitel + FDetail;
}

THinweis* THinweis::AddToHinweisList(std::unique_ptr<THinweis> hinweis)
{
    if (!hinweis)
        return nullptr;
    const QString key = hinweis->ID();
    // The list now owns the notice; h stays valid and is used below to read its category.
    THinweis* h = HinweisListe().Add(key, std::move(hinweis));
    // Duties, landings and request deadlines come in numbers at every check;
    // they only go to the pane.
    switch (h->Categorie) {
    case THinweiscategorie::cat_Einsatz:
    case THinweiscategorie::cat_Landung:
    case THinweiscategorie::cat_Request:
        break;
    default:
        if (h->AlertWindow)
            h->AlertWindow->Execute();
    }
    return h;
}

bool THinweisListe::Find(const QString& key, int& index) const
{
    // lower_bound relies on FItems staying sorted case-insensitively by key, which Add keeps. It
    // returns the first pair not below key, so index is the first of equal keys or else the
    // insertion point.
    const auto it = std::lower_bound(FItems.cbegin(), FItems.cend(), key, [](const auto& item, const QString& k) {
        return item.first.compare(k, Qt::CaseInsensitive) < 0;
    });
    index = static_cast<int>(it - FItems.cbegin());
    return it != FItems.cend() && it->first.compare(key, Qt::CaseInsensitive) == 0;
}

THinweis* THinweisListe::Add(const QString& key, std::unique_ptr<THinweis> hinweis)
{
    if (!hinweis)
        return nullptr;
    int index = 0;
    // The found flag is ignored. Inserting at the first equal key puts the newest notice ahead of
    // the older ones of that key.
    Find(key, index);
    THinweis* h = hinweis.get();
    FItems.insert(FItems.begin() + index, {key, std::move(hinweis)});
    return h;
}

int THinweisListe::IndexOf(const THinweis* hinweis) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].second.get() == hinweis)
            return static_cast<int>(i);
    return -1;
}

void THinweisListe::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    FItems.erase(FItems.begin() + index);
}

void THinweisListe::Clear()
{
    FItems.clear();
}

THinweisListe& HinweisListe()
{
    static THinweisListe liste;
    return liste;
}

void DeleteHinweisCategorie(THinweiscategorie categorie)
{
    THinweisListe& liste = HinweisListe();
    // Walking backwards keeps the indices still to visit valid after each erase.
    for (int i = liste.Count() - 1; i >= 0; --i)
        if (liste.Items(i)->Categorie == categorie)
            liste.Delete(i);
}
