// The account page: progress screens, settings, logout and the about section.
#include "home/MainMenu.h"

#include "shell/BackButtonManager.h"

#include "look/StudyUiMetrics.h"
#include "engine/Dialogs.h"
#include "engine/JsonFile.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "shell/AudioManager.h"
#include "learner/signin/FacebookAuthManager.h"
#include "learner/signin/GoogleAuthManager.h"
#include "look/Palette.h"
#include "learner/progress/PlayerProfileManager.h"
#include "look/kit/PremiumUI.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

// Builds the account tab as one column of launchers, settings, logout and about links, and holds
// the callbacks behind its rows. Static tables pair a label with a screen path, and the builder
// drops rows whose path is not registered. Theme, sound and sign-in state live in services looked
// up at the moment of use, so labels are read from them and no copy is kept here. Logout asks
// through a dialog first, then signs out of the services before requesting the login screen. The
// sound buttons rewrite their text in place, while a theme change replaces the whole screen.
QIcon hub_tinted_icon(const QString& file, const QColor& colour, int px);

namespace {
GlobalAudioManager* audio() { return Services::get<GlobalAudioManager>(QStringLiteral("Audio")); }

// The pointers refer to UTF-8 string literals, which live as long as the program, so rows can be
// built from them at any time. The path serves twice, as the registry key that decides whether the
// row appears and as the scene the row opens.
struct Launcher {
    const char* label;
    const char* path;
    const char* name;
};

// The launchers of a section, in page order; only those whose screen is registered are shown.
const Launcher kParents[] = {{"متابعة المتعلّم", "ui/ParentScreen", "ParentsButton"}};
const Launcher kProgress[] = {
    {"لوحة المتعلّم", "ui/StudentDashboard", "DashboardButton"},
    {"خريطة التقدّم", "ui/ProgressMapScreen", "ProgressMapButton"},
    {"الأوسمة", "ui/AchievementsScreen", "BadgesButton"},
    {"خطة الدراسة", "ui/StudyPlanScreen", "StudyPlanButton"},
    {"لوحة المتصدّرين", "ui/LeaderboardScreen", "LeaderboardButton"},
};
const Launcher kSettings[] = {
    {"التذكيرات", "ui/RemindersScreen", "RemindersButton"},
    {"المزامنة والأقسام", "ui/CloudScreen", "CloudButton"},
    {"بث الشاشة المباشر (تجريبي)", "ui/LiveStudio", "LiveStudioButton"},
    {"شارك إنجازك", "ui/ShareScreen", "ShareButton"},
    {"الإبلاغ عن مشكلة", "ui/SupportReportScreen", "ReportProblemButton"},
};

// The array length is deduced, so tables of different sizes share this check. The page builder
// asks it before adding a heading, which keeps a section with no registered screen from showing a
// title over nothing.
template <size_t N>
bool any_registered(const Launcher (&items)[N]) {
    for (const Launcher& l : items)
        if (ScreenRegistry::instance().exists(QString::fromUtf8(l.path))) return true;
    return false;
}

// A direct item of parent by name: the sound switches find themselves there.
QAbstractButton* direct_button(QWidget* parent, const QString& name) {
    // The search stops at direct children, so a button of the same name deeper in the tree is not
    // picked up. A null parent gives null, which set_text accepts.
    return parent ? parent->findChild<QAbstractButton*>(name, Qt::FindDirectChildrenOnly) : nullptr;
}

void set_text(QAbstractButton* b, const QString& text) {
    if (!b) return;
    // The accessible name is set along with the text; otherwise a screen reader could go on
    // announcing the state before the press.
    b->setText(text);
    b->setAccessibleName(text);
}
}  // namespace

MainMenu::FollowUs MainMenu::_follow_us() {
    FollowUs out;
    bool ok = false;
    const QByteArray bytes = Paths::read_packaged(FOLLOW_US_FILE, &ok);
    nlohmann::json doc;
    // The order of these tests matters: the size is checked before any parsing, and the object
    // test comes before the value() calls below, which throw on any other JSON type. A document of
    // exactly 65536 bytes is still accepted; one byte more returns the empty fields.
    if (!ok || bytes.size() > 64 * 1024 || !JsonFile::parse(bytes, doc) || !doc.is_object()) return out;
    // A missing key falls back to a null JSON value. Trimming keeps stray spaces out of the link
    // and stops a handle made of blanks from counting as present when the page is built.
    out.tiktok_url = JsonFile::to_qstring(doc.value("tiktok_url", nlohmann::json())).trimmed();
    out.tiktok_handle = JsonFile::to_qstring(doc.value("tiktok_handle", nlohmann::json())).trimmed();
    out.facebook_url = JsonFile::to_qstring(doc.value("facebook_url", nlohmann::json())).trimmed();
    return out;
}

QString MainMenu::_theme_label() const {
    // Without a palette service the label reads as dark. The text names both the mode in force and
    // the one a press leads to.
    auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    return palette && palette->is_light() ? QStringLiteral("المظهر: فاتح (اضغط للداكن)")
                                          : QStringLiteral("المظهر: داكن (اضغط للفاتح)");
}

void MainMenu::_toggle_theme() {
    // The palette reloads the current screen: this instance is replaced by one in the new mode.
    if (auto* palette = Services::get<Palette>(QStringLiteral("Palette"))) palette->toggle();
}

QString MainMenu::_music_label() const {
    // A missing audio service reads as off here and in the effects label, so both buttons can
    // still be built.
    GlobalAudioManager* a = audio();
    return a && a->is_music_on() ? QStringLiteral("الموسيقى: مفعّلة") : QStringLiteral("الموسيقى: متوقفة");
}

QString MainMenu::_effects_label() const {
    GlobalAudioManager* a = audio();
    return a && a->is_sfx_on() ? QStringLiteral("المؤثرات: مفعّلة") : QStringLiteral("المؤثرات: متوقفة");
}

void MainMenu::_add_audio_controls(QWidget* parent) {
    // The callbacks hold the parent weakly and look the button up by name, because the button does
    // not exist yet when its own callback is made. If the parent has gone, the lookup gives null
    // and no text is set.
    QPointer<QWidget> holder(parent);
    _action_button(parent, _music_label(), [this, holder] {
        if (GlobalAudioManager* a = audio()) a->toggle_music();
        set_text(direct_button(holder, QStringLiteral("MusicToggle")), _music_label());
    })->setObjectName(QStringLiteral("MusicToggle"));
    _action_button(parent, _effects_label(), [this, holder] {
        // The new label is read back from the manager after the change, so it shows the state
        // actually in force even if the request had no effect.
        if (GlobalAudioManager* a = audio()) a->set_sfx_enabled(!a->is_sfx_on());
        set_text(direct_button(holder, QStringLiteral("SfxToggle")), _effects_label());
    })->setObjectName(QStringLiteral("SfxToggle"));
}

void MainMenu::_on_logout_pressed() {
    // The menu is the dialog's parent, so a dialog still unanswered when the menu is destroyed
    // goes with it.
    auto* dialog = new ConfirmationDialog(this);
    dialog->setObjectName(QStringLiteral("LogoutDialog"));
    dialog->set_title(QStringLiteral("تسجيل الخروج"));
    dialog->set_text(QStringLiteral("هل تريد تسجيل الخروج من حسابك؟\nسيبقى تقدّمك محفوظاً على هذا الجهاز."));
    dialog->set_ok_text(QStringLiteral("خروج"));
    dialog->set_cancel_text(QStringLiteral("إلغاء"));
    // The hub's own colours, so the question matches the page in either mode. Each part gets its
    // own sheet: children polished under the panel's first sheet would keep its colours.
    dialog->panel()->setStyleSheet(QStringLiteral("#WindowPanel { background: %1; border: 1px solid %2; border-radius: %3px; }")
                                       .arg(_c.card.name(), _c.border.name())
                                       .arg(int(std::round(HERO_RADIUS * _ui_unit))));
    for (QLabel* label : dialog->panel()->findChildren<QLabel*>())
        label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(_c.text.name()));
    const QString button_sheet = QStringLiteral(
        "QPushButton { min-height: %1px; padding: 4px 22px; border-radius: %2px; background: %3; color: %4;"
        " border: 1px solid %5; font-weight: 600; }");
    // Sizes in a style sheet are raw pixels, so the unit is applied by hand: at a unit of 1.5 the
    // buttons get a minimum height of 66 and a radius of 18.
    const int button_h = int(std::round(44 * _ui_unit)), button_r = int(std::round(INNER_RADIUS * _ui_unit));
    dialog->cancel_button()->setStyleSheet(
        button_sheet.arg(button_h).arg(button_r).arg(_c.stat.name(), _c.text.name(), _c.border.name()));
    dialog->ok_button()->setStyleSheet(
        button_sheet.arg(button_h).arg(button_r).arg(_c.red.name(), QStringLiteral("#ffffff"), _c.red.name()));
    if (auto* title = dialog->findChild<QLabel*>(QStringLiteral("title")))
        Themes::set_font_size_override(title, QStringLiteral("font_size"), 20);
    if (auto* text = dialog->findChild<QLabel*>(QStringLiteral("text")))
        Themes::set_font_size_override(text, QStringLiteral("font_size"), 16);
    // This runs after the font overrides and before the measuring below, so the popup size is
    // taken from the scaled contents.
    StudyUiMetrics::apply_legacy_tree(dialog, _ui_unit);
    QPointer<ConfirmationDialog> guard(dialog);
    // Made for this question only: gone at the end of the frame it was answered in.
    auto discard = [guard] {
        if (!guard) return;
        // The dialog stays a child until the queued deletion runs; without its name, a lookup for
        // LogoutDialog no longer finds the one being discarded.
        guard->setObjectName(QString());
        Node::queue_free(guard);
    };
    QPointer<MainMenu> self(this);
    connect(dialog, &AcceptDialog::confirmed, this, [self, discard] {
        // Discarding only queues the deletion, so the dialog is still alive while its own signal
        // is being delivered. The menu is checked again before it is used.
        discard();
        if (self) self->_do_logout();
    });
    connect(dialog, &AcceptDialog::canceled, this, discard);
    // At a unit of 1, a menu 1000 wide gives 420, one 360 wide gives 328, and one 210 wide gives
    // the floor of 200.
    const int w = std::min(int(std::round(420 * _ui_unit)), std::max(200, width() - 32));
    QLayout* column = dialog->panel()->layout();
    // The layout is brought up to date first, so the hints include the sheets and fonts just set.
    // Wrapped text gets taller as the width shrinks, hence the height is asked for this exact
    // width.
    column->activate();
    const int h = column->hasHeightForWidth() ? column->totalHeightForWidth(w) : column->sizeHint().height();
    dialog->popup_centered(QSize(w, std::max(h, column->minimumSize().height())));
}

void MainMenu::_do_logout() {
    // Each service is looked up separately, so one that is absent does not keep the others from
    // signing out.
    if (auto* p = Services::get<PlayerProfileManager>(QStringLiteral("Profile"))) p->sign_out();
    if (auto* g = Services::get<GoogleAuthManager>(QStringLiteral("GoogleAuth"))) g->sign_out();
    if (auto* f = Services::get<FacebookAuthManager>(QStringLiteral("FacebookAuth"))) f->sign_out();
    // Signed out, the learner must not stay here: a change refused as busy is asked again, also
    // when this screen is replaced meanwhile.
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton")))
        nav->change_scene_when_free(nav, QStringLiteral("ui/LoginScreen"), true);
}

void MainMenu::_open_social_profile(const QString& url) {
    // Nothing is shown either way: a link the system cannot open fails silently.
    const QUrl link(url, QUrl::StrictMode);
    if (link.isValid() && !link.isEmpty()) QDesktopServices::openUrl(link);
}

QString MainMenu::_version_text() {
    return QStringLiteral("Qalamiro Mobile • الإصدار ") + QCoreApplication::applicationVersion() +
           QStringLiteral("\nيعمل دون إنترنت — عدا «الأستاذ الذكي»");
}

QScrollArea* MainMenu::_build_profile_page() {
    QScrollArea* page = _new_page();
    QVBoxLayout* v = _page_vbox(page);
    QWidget* column = _page_column(page);
    // The parameter is generic because each table's length is part of its type. The path is copied
    // into the callback, since the local string is gone by the time the row is pressed.
    auto launchers = [this, column](const auto& items) {
        for (const Launcher& l : items) {
            const QString path = QString::fromUtf8(l.path);
            if (!ScreenRegistry::instance().exists(path)) continue;
            _action_button(column, QString::fromUtf8(l.label), [this, path] { _change_scene(path); })
                ->setObjectName(QString::fromUtf8(l.name));
        }
    };

    _page_header(v, QStringLiteral("حسابي"), _identity_line());
    if (any_registered(kParents)) {
        _section(v, QStringLiteral("للأولياء"));
        launchers(kParents);
    }
    if (any_registered(kProgress)) {
        _section(v, QStringLiteral("تقدّمي"));
        launchers(kProgress);
    }

    // This heading needs no registry check: the theme and sound rows follow it whether or not a
    // settings screen is registered.
    _section(v, QStringLiteral("الإعدادات"));
    _action_button(column, _theme_label(), [this] { _toggle_theme(); })->setObjectName(QStringLiteral("ThemeToggle"));
    _add_audio_controls(column);
    launchers(kSettings);

    _section(v, QStringLiteral("الحساب"));
    _action_button(column, QStringLiteral("تسجيل الخروج"), [this] { _on_logout_pressed(); })
        ->setObjectName(QStringLiteral("LogoutButton"));

    _section(v, QStringLiteral("حول"));
    auto* note = _text(QStringLiteral("تابع Qalamiro على TikTok وFacebook لتعرف أخبارنا وحملاتنا القادمة."), 15, _c.text);
    note->setObjectName(QStringLiteral("SocialFollowNote"));
    v->addWidget(note);
    const FollowUs follow = _follow_us();
    QString tiktok = QStringLiteral("تابعنا على TikTok");
    // The @ is added here, so a handle of abc is shown as @abc; with no handle the label stays
    // general.
    if (!follow.tiktok_handle.isEmpty()) tiktok += QStringLiteral(" · @") + follow.tiktok_handle;
    struct Social {
        QString label, url;
        const char* name;
    } socials[] = {{tiktok, follow.tiktok_url, "FollowTikTok"},
                   {QStringLiteral("تابعنا على Facebook"), follow.facebook_url, "FollowFacebook"}};
    for (const Social& s : socials) {
        // The callback outlives the local array, so it takes its own copy of the link. A button is
        // built even for an empty link, and pressing it then opens nothing.
        const QString url = s.url;
        QAbstractButton* b = _action_button(column, s.label, [url] { _open_social_profile(url); });
        b->setObjectName(QString::fromLatin1(s.name));
        b->setIcon(hub_tinted_icon(PremiumUI::icon_path(QStringLiteral("spark")), b->property("_tint").value<QColor>(), 22));
    }
    auto* version = _text(_version_text(), 13, _c.mute);
    version->setObjectName(QStringLiteral("AppVersionInfo"));
    v->addWidget(version);
    return page;
}
