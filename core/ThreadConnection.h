#pragma once
// Database connections that belong to one thread: every thread that touches
// a database opens its own connection under its own name, and the connection
// goes when the thread ends.
//
// Before a database file is replaced underneath them (a restore), every
// thread's connections to it must be closed; only the thread that owns a
// connection may close it, so the others are asked to:
//
//   priv->Disconnect();                                   // this thread's, after a checkpoint
//   if (!CloseConnectionsEverywhere("quarnpers-1-", 5000))
//       ... a thread still holds one: leave the file alone

#include <QString>

// Closes the named connection and removes it from Qt's list.
void RemoveConnection(const QString& connectionName);
// Closes and removes the named connection when the calling thread ends.
void RemoveConnectionWithThread(const QString& connectionName);

// Closes the connections whose names begin with the prefix on every thread:
// those the calling thread registered at once; every other thread that
// registered one is asked to close its own (a thread with an event loop does
// so at its next turn, one without when it ends). Waits up to waitMs for
// them. True when no thread holds one any more.
bool CloseConnectionsEverywhere(const QString& namePrefix, int waitMs);
// How many connections with the prefix threads other than the calling one hold.
int ConnectionsOfOtherThreads(const QString& namePrefix);
