/*
 * Offers profile sync and the ways to the weekly ranking and the classes when the backend is
 * configured, and a plain notice otherwise. A tap on sync only starts it; the result comes back
 * through the profile_synced signal and ends in the status line.
 */
#include "community/CloudScreen.h"

#include "cloud/BackendService.h"
#include "community/OnlineKit.h"
#include "look/kit/KitButton.h"

#include <QLabel>
#include <QVBoxLayout>

CloudScreen::CloudScreen(QWidget* parent) : Screen(parent) { setObjectName(QStringLiteral("CloudScreen")); }

void CloudScreen::ready() {
    const OnlineKit::Page page = OnlineKit::page(this);
    const auto c = OnlineKit::Colours::current();
    BackendService* backend = OnlineKit::backend();
    // The unique connection keeps a second run of ready() from connecting twice. Qt supports this
    // for member functions but not for lambdas, so the slot has to remain a method.
    if (backend)
        connect(backend, &BackendService::profile_synced, this, &CloudScreen::_on_profile_synced, Qt::UniqueConnection);

    page.column->addWidget(OnlineKit::text(page, QStringLiteral("\u2601\uFE0F المزامنة والأقسام"), 24, c.text,
                                           QStringLiteral("Title"), true));
    page.column->addWidget(OnlineKit::text(
        page, QStringLiteral("التطبيق يعمل دون إنترنت. هذه الميزات (المزامنة، الترتيب، الأقسام) اختيارية وتحتاج اتصالاً."),
        15, c.muted, QStringLiteral("Note")));
    // Created before the sync button, whose handler writes to it, but added to the column last so
    // that it stands below the buttons.
    _status = OnlineKit::text(page, {}, 15, c.muted, QStringLiteral("Status"));
    // An absent service and an unconfigured one lead to the same notice, without buttons.
    if (backend && backend->is_configured()) {
        page.column->addWidget(OnlineKit::text(page, QStringLiteral("✔ المزامنة متاحة"), 17, c.green,
                                               QStringLiteral("Available")));
        KitButton* sync = OnlineKit::button(page, QStringLiteral("↻ مزامنة الملف الآن"), QStringLiteral("SyncButton"), true);
        connect(sync, &QAbstractButton::clicked, this, [this] {
            OnlineKit::click();
            OnlineKit::loading(_status, QStringLiteral("جارٍ المزامنة"));
            // Looks the service up again at the tap and does not rely on the pointer found while
            // the page was built.
            if (BackendService* b = OnlineKit::backend()) b->sync_now();
        });
        page.column->addWidget(sync);
        KitButton* ranks = OnlineKit::button(page, QStringLiteral("★ الترتيب الأسبوعي"), QStringLiteral("LeaderboardButton"));
        connect(ranks, &QAbstractButton::clicked, this, [] {
            OnlineKit::click();
            OnlineKit::change_scene(LEADERBOARD);
        });
        page.column->addWidget(ranks);
        KitButton* classes = OnlineKit::button(page, QStringLiteral("\u200Dالأقسام الافتراضية"), QStringLiteral("ClassesButton"));
        connect(classes, &QAbstractButton::clicked, this, [] {
            OnlineKit::click();
            OnlineKit::change_scene(CLASSES);
        });
        page.column->addWidget(classes);
    } else {
        page.column->addWidget(OnlineKit::text(
            page, QStringLiteral("المزامنة غير متاحة حاليًا. يمكنك مواصلة التعلّم على هذا الجهاز."), 16, c.text,
            QStringLiteral("Unavailable")));
    }
    page.column->addWidget(_status);
    page.column->addStretch(1);
}

// Runs for each profile_synced signal, whoever started the sync, and replaces the loading notice
// on success and failure alike.
void CloudScreen::_on_profile_synced(bool success, const QString& message) {
    const auto c = OnlineKit::Colours::current();
    OnlineKit::set_text(_status, message, success ? c.green : c.amber);
}

void CloudScreen::_go_back() {
    OnlineKit::click();
    OnlineKit::go_back();
}
