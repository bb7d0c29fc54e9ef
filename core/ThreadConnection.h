#pragma once
// Database connections that belong to one thread: every thread that touches
// a database opens its own connection under its own name, and the connection
// goes when the thread ends.

#include <QString>

// Closes the named connection and removes it from Qt's list.
void RemoveConnection(const QString& connectionName);
// Closes and removes the named connection when the calling thread ends.
void RemoveConnectionWithThread(const QString& connectionName);
