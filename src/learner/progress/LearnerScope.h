#pragma once
#include <QString>

// The learner's year and stream as the profile service holds them; empty texts when the profile is
// absent. Read through the service's own field and operation names, so any profile will do.
namespace LearnerScope {

QString year();              // `selected_year`
QString effective_stream();  // `effective_stream()`, else the stored `stream`
QString student_id();        // `student_id`

}  // namespace LearnerScope
