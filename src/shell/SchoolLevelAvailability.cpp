/*
 * Decides whether the selected year is still closed and, if so, turns navigation towards the login
 * screen. The year is read from the Profile service at each call, so a changed selection counts
 * from the next navigation on.
 */
#include "shell/SchoolLevelAvailability.h"

#include "engine/Services.h"

#include <QObject>
#include <QVariant>

namespace SchoolLevelAvailability {

const QString NOTICE = QStringLiteral(
    "الأولى والثانية والثالثة متوسط — قريبًا. هذه المستويات غير متاحة مؤقتًا، ومحتواها وتقدّمك السابق محفوظان.");

bool is_coming_soon(const QString& year) { return COMING_SOON.contains(year, Qt::CaseSensitive); }

bool current_is_coming_soon(const QObject* root) {
    if (!root) return false;
    const QObject* profile = Services::find(QStringLiteral("Profile"));
    if (!profile) return false;
    return is_coming_soon(profile->property("selected_year").toString());
}

QString navigation_target(const QObject* root, const QString& path) {
    static const QStringList entry{QStringLiteral("ui/Intro"), QStringLiteral("ui/Boot"), LOGIN};
    // Entry screens pass unchanged, so start-up can still run: with "2AM" selected, "ui/Boot"
    // stays "ui/Boot" while "ui/MainMenu" becomes LOGIN.
    if (entry.contains(path)) return path;
    return current_is_coming_soon(root) ? LOGIN : path;
}

}  // namespace SchoolLevelAvailability
