#pragma once
#include <QString>
#include <QStringList>

class QObject;

// The school years that are listed but not open yet, and where navigation sends their learners.
namespace SchoolLevelAvailability {

inline const QStringList COMING_SOON{QStringLiteral("1AM"), QStringLiteral("2AM"), QStringLiteral("3AM")};
inline const QString LOGIN = QStringLiteral("ui/LoginScreen");
extern const QString NOTICE;

bool is_coming_soon(const QString& year);
// The learner's year (Profile's selected_year) is coming soon; false without a root or a profile.
bool current_is_coming_soon(const QObject* root);
QString navigation_target(const QObject* root, const QString& path);

}  // namespace SchoolLevelAvailability
