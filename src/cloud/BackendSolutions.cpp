// The read-only bank of shared full solutions, written by maintainers only.
#include "cloud/BackendService.h"

#include "cloud/BackendRows.h"
#include "cloud/RestResult.h"

#include <QPointer>

void BackendService::fetch_solution(const QString& exercise_id,
                                    std::function<void(const QString& solution, const QString& qhash)> done) {
    // Lets a caller pass an empty done.
    auto answer = [done](const QString& solution, const QString& qhash) {
        if (done) done(solution, qhash);
    };
    // An unconfigured service or a blank id such as "  " gets two empty strings without a request,
    // and done then runs before this method returns.
    if (!is_configured() || exercise_id.trimmed().isEmpty()) return answer({}, {});
    QPointer<BackendService> self(this);
    _rest(QStringLiteral("GET"),
          QStringLiteral("solutions?exercise_id=eq.") + _query_value(exercise_id) +
              QStringLiteral("&select=solution,qhash&limit=1"),
          [self, answer](const RestResult& result) {
              // The reply may arrive after the service is destroyed; the QPointer is null by then
              // and done is not called.
              if (!self) return;
              // limit=1 asks for one row at most.
              const QVariantMap row = BackendRows::first_row(result);
              answer(BackendRows::text_of(row, "solution"), BackendRows::text_of(row, "qhash"));
          });
}

// The app never writes the shared solutions: nothing is sent.
bool BackendService::push_solution(const QString&, const QString&, const QString&) { return false; }
