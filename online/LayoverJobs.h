#pragma once
// The layover part of the online window's job selection. The window keeps
// its job list and its notification handler; these functions put layover
// jobs into that list and answer the layover notifications of running jobs:
//
//   option "Layoverinfo" ticked    AddLayoverCheck(liste, notify)
//                        unticked  RemoveLayoverCheck(liste)
//   in the window's ToDoNotify:    if (LayoverNotify(liste, job, action, notify)) return;
//
// `notify` is the window's handler; every new job gets it, so that a job
// added here can ask for further jobs. A job equal to one in the list (same
// UID) is dropped; a text that gives no job adds nothing. All return true
// when a job was added (LayoverNotify: when it handled the notification).

#include "online/ToDoItem.h"

bool AddLayoverCheck(TToDoListe& aListe, const TToDoNotifyEvent& aNotify);
bool RemoveLayoverCheck(TToDoListe& aListe);

// Portal path, TAB, file name (TLayoverToDo).
bool AddLayover(TToDoListe& aListe, const QString& aText, const TToDoNotifyEvent& aNotify);
bool AddHtmlLayover(TToDoListe& aListe, const QString& aText, const TToDoNotifyEvent& aNotify);
// Code, TAB, destination id (TAPILayoverToDo).
bool AddAPILayover(TToDoListe& aListe, const QString& aText, const TToDoNotifyEvent& aNotify);

// cnAddLayover and cnAddHtmlLayover -> AddLayover(sender's rest),
// cnAddAPILayover -> AddAPILayover(sender's rest); false for any other.
bool LayoverNotify(TToDoListe& aListe, TToDoItem* aSender, TToDoNotification aAction, const TToDoNotifyEvent& aNotify);

// The same jobs for a list that adds them its own way (the online window's
// view model): the layover check, and the job that answers a layover
// notification with the sender's text (none when the text gives no job).
std::unique_ptr<TToDoItem> NeuerLayoverCheck();
std::unique_ptr<TToDoItem> LayoverFolgeJob(TToDoNotification aAction, const QString& aText);
