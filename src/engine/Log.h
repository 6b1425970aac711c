#pragma once
#include <QLoggingCategory>

// What the stores and catalogues found at loading: for a developer, so off unless asked for
// (QT_LOGGING_RULES="qalamiro.load.debug=true"); a pupil's build prints none of it.
Q_DECLARE_LOGGING_CATEGORY(lcLoad)
