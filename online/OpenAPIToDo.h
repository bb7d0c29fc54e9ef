#pragma once
// Jobs of the crew REST API: one request each, its answer saved unchanged as
// a JSON file below the program folder and handed to the importer of its kind.
//
//   TOADutyplanToDo(any day of January 2021): COMMON_DUTY_EVENTS
//     ?fromDate=2021-01-01Z&toDate=2021-01-31Z -> bdfl/dutyplan2101.json
//   TAPILLEG(LH400 FRA, planned 31.03. 23:30 UTC in summer time):
//     COMMON_LANDING_REPORT?flightDesignator=LH400&flightDate=2021-04-01Z&departureAirport=FRA
//     -> LLEG/LLEG<date>_LH400_FRA.json
//   TAPICrewlist: the leg's crew link below the API address ("/crew/lh400"
//     -> .../crew_services/crew/lh400); one that names another host than the
//     API host fails unsent, since the token goes with every request. A list
//     that names nobody on duty keeps the crew stored before and fails.
//
// The duty-plan job stores the month and rebuilds its rotations; then it
// announces each flight rotation of the month (cnAddUmlauf, the rotation in
// Uml()), on which the online window adds that rotation's crew-list and
// leg-log jobs. A crew-list job is done only when crew arrived: a list of a
// flight the logbook does not hold, or no crew list at all, fails it with
// the reason. An answer that fails is saved and read all the same; the job
// keeps the first reason.
//
// The access token goes only to the API host (the authenticator checks).

#include "online/ToDoItem.h"

#include <QList>
#include <QPair>
#include <QUrl>

class QNetworkAccessManager;
class TOAuth2AuthenticatorLH;

// The window's one way to the API, shared by its jobs (they run one after another).
struct TApiZugang {
    QNetworkAccessManager* Netz = nullptr;
    TOAuth2AuthenticatorLH* Auth = nullptr;
    QString Base;   // ".../v1/flight_operations/crew_services"
    int TimeoutMs = 60000;
};

class TOpenAPIToDo : public TToDoItem {
public:
    explicit TOpenAPIToDo(TApiZugang* request);
    QString SubCreateHtml(TDateTime) override { return QStringLiteral("about:blank"); }
    QString GetFileName() const override { return FFileName; }
    void CreateHtml() override;
    bool Execute(IWebInterface* web) override;
    void SetRequest(TApiZugang* request);
    virtual void SetRequestParameter() = 0;

    const QString& Resource() const { return FResource; }
    const QList<QPair<QString, QString>>& Query() const { return FQuery; }
    // The address the job asks for; empty with a reason when it must not be sent.
    QString Adresse(QString* fehler = nullptr) const;
    // A resource or crew link below the API address (base ".../crew_services"):
    //   "crew/lh400", "/crew/lh400", "/v1/.../crew_services/crew/lh400"
    //                                   -> ".../crew_services/crew/lh400"
    //   "https://host/x", "//host/x"    -> as it stands (with the base's scheme)
    // The server's links start at the API, not at its host.
    static QUrl UnterApi(const QUrl& base, const QString& resource);

    // "2021-01-31Z"
    static QString QueryDatum(TDateTime d);

protected:
    // Fails the job with the reason, unless it failed with another already.
    void Scheitern(const QString& grund);

    TApiZugang* fRequest;
    QString FResource;
    QList<QPair<QString, QString>> FQuery;
};

class TOADutyplanToDo : public TOpenAPIToDo {
public:
    TOADutyplanToDo(TApiZugang* request, TDateTime refDate);
    void SetRequestParameter() override;
    bool Analyse(IWebInterface*) override;
    TDateTime MonthStart() const;
    TDateTime MonthEnd() const;
    // Rebuilds from the month's start without a progress window and
    // announces each flight rotation of the month.
    void AddMonthRotations();

private:
    TDateTime fRefDate;
};

class TAPICrewlist : public TOpenAPIToDo {
public:
    explicit TAPICrewlist(TApiZugang* request);
    QString GetFileName() const override;
    void SetRequestParameter() override;
    bool Analyse(IWebInterface*) override;
    static bool CheckOk(const TFlugbuchitem* leg);
};

class TAPILLEG : public TOpenAPIToDo {
public:
    explicit TAPILLEG(TApiZugang* request);
    QString GetFileName() const override;
    void SetRequestParameter() override;
    bool Analyse(IWebInterface*) override;
};
