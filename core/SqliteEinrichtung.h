#pragma once
// Settings of the SQLite library that hold for the whole process. SQLite
// takes them only before its first connection opens, so main makes them
// first thing; a later call, or one after a connection was opened, changes
// nothing and says so.
//
// Off: the statistics of SQLite's memory use. SQLite keeps them under one
// lock for the whole process and the program reads none of them; two
// connections reading at once on two threads (the total-statistics window
// and its worker, both over 30 years of logbook) would queue at that lock
// for every text they read.

// True when the settings took.
bool SqliteEinrichten();
