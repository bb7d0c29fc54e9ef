/*
 * Switches off SQLite's memory statistics for the whole process and reports whether SQLite
 * accepted the setting.
 */
#include "core/SqliteEinrichtung.h"

#include <sqlite3.h>

bool SqliteEinrichten()
{
    return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
}
