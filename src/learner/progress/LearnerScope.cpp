/*
 * Looks the profile up by name on each call and reads its fields as text, with no dependency on
 * its class.
 */
#include "learner/progress/LearnerScope.h"

#include "engine/Services.h"

namespace LearnerScope {
namespace {
QObject* profile() { return Services::find(QStringLiteral("Profile")); }

bool is_middle_school(const QString& year) {
    return year == QLatin1String("1AM") || year == QLatin1String("2AM") || year == QLatin1String("3AM") ||
           year == QLatin1String("4AM");
}
}  // namespace

QString year() { return Services::read_text(profile(), "selected_year"); }

QString effective_stream() {
    QObject* p = profile();
    // Asks for the operation first, as a property or a method. Without it, a year such as "2AM"
    // gives common_core whatever stream is stored, and other years give the stored one.
    if (!p) return {};
    if (p->property("effective_stream").isValid() || Services::has_method(p, "effective_stream"))
        return Services::read_text(p, "effective_stream");
    // A profile without the operation: the middle-school years have the one stream.
    if (is_middle_school(Services::read_text(p, "selected_year"))) return QStringLiteral("common_core");
    return Services::read_text(p, "stream");
}

QString student_id() { return Services::read_text(profile(), "student_id"); }

}  // namespace LearnerScope
