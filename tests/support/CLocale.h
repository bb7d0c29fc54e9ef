#pragma once
// A machine without German settings: the default locale is C for the scope
// of the guard and what it was afterwards.

#include <QLocale>

class TCLocale {
public:
    TCLocale() { QLocale::setDefault(QLocale::c()); }
    ~TCLocale() { QLocale::setDefault(m_alt); }
    TCLocale(const TCLocale&) = delete;
    TCLocale& operator=(const TCLocale&) = delete;

private:
    QLocale m_alt;
};
