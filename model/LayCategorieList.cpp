/*
 * Tells whether any category line starts with any of the given prefixes, letter case counting; an
 * empty list or no prefixes gives false.
 */
#include "model/LayCategorieList.h"

bool TLayCategorieList::Beginnt(const QStringList& aPrefixe) const
{
    for (const QString& zeile : *this)
        for (const QString& p : aPrefixe)
            if (zeile.startsWith(p, Qt::CaseSensitive))
                return true;
    return false;
}
