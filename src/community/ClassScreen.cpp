/*
 * Lays out the teacher's and the pupil's forms, then fills the ranking and the assignment list
 * from replies of BackendService. A tap puts a notice in the status line and starts a backend
 * call, and the reply handlers redraw the page. The code of the joined class is read from the
 * profile each time it is needed and not kept here, so a reply is judged against the class of that
 * moment. ready() has to run first, since it creates the widgets and the unit that the handlers
 * use.
 */
#include "community/ClassScreen.h"

#include "cloud/BackendService.h"
#include "community/OnlineKit.h"
#include "engine/Services.h"
#include "learner/progress/PlayerProfileManager.h"
#include "look/kit/KitButton.h"
#include "quiz/AssignmentGame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// Empty both when no class is joined and when the profile service is absent; callers treat the two
// alike.
QString class_code() {
    auto* p = Services::get<PlayerProfileManager>(QStringLiteral("Profile"));
    return p ? p->class_code().trimmed() : QString();
}
}  // namespace

ClassScreen::ClassScreen(QWidget* parent) : Screen(parent) { setObjectName(QStringLiteral("ClassScreen")); }

// All widgets are built before the checks at the end, which may return early, so the forms and
// buttons are there even without a configured backend or a joined class.
void ClassScreen::ready() {
    const OnlineKit::Page page = OnlineKit::page(this);
    _unit = page.unit;
    const auto c = OnlineKit::Colours::current();
    QVBoxLayout* column = page.column;
    column->addWidget(OnlineKit::text(page, QStringLiteral("\u200Dالأقسام الافتراضية"), 24, c.text, QStringLiteral("Title"), true));
    column->addWidget(OnlineKit::text(page, QStringLiteral("تحتاج اتصالاً. الأستاذ ينشئ قسماً ويشارك الرمز، والتلاميذ ينضمّون به."),
                                      15, c.muted, QStringLiteral("Notice")));

    QVBoxLayout* teacher = nullptr;
    column->addWidget(OnlineKit::card(page, &teacher));
    teacher->addWidget(OnlineKit::text(page, QStringLiteral("\u200Dللأستاذ: إنشاء قسم"), 18, c.text, QStringLiteral("TeacherHeading"), true));
    _name_field = OnlineKit::field(page, QStringLiteral("اسم القسم (مثال: 2ث 2عت)"), QStringLiteral("ClassNameField"));
    teacher->addWidget(_name_field);
    KitButton* create = OnlineKit::button(page, QStringLiteral("+ إنشاء وتوليد رمز"), QStringLiteral("CreateButton"), true);
    connect(create, &QAbstractButton::clicked, this, &ClassScreen::_on_create_pressed);
    teacher->addWidget(create);
    // Starts empty and hidden; _on_class_updated() fills and shows it once a class has been
    // created.
    _created_code = OnlineKit::text(page, {}, 26, c.green, QStringLiteral("CreatedCode"), true);
    _created_code->hide();
    teacher->addWidget(_created_code);

    QVBoxLayout* pupil = nullptr;
    column->addWidget(OnlineKit::card(page, &pupil));
    pupil->addWidget(OnlineKit::text(page, QStringLiteral("للتلميذ: الانضمام برمز"), 18, c.text, QStringLiteral("PupilHeading"), true));
    _code_field = OnlineKit::field(page, QStringLiteral("رمز القسم (6 أحرف)"), QStringLiteral("CodeField"), 6);
    // Shows the code already joined, so pressing the join button without typing sends that one
    // again.
    _code_field->setText(class_code());
    pupil->addWidget(_code_field);
    KitButton* join = OnlineKit::button(page, QStringLiteral("→ انضمام"), QStringLiteral("JoinButton"), true);
    connect(join, &QAbstractButton::clicked, this, &ClassScreen::_on_join_pressed);
    pupil->addWidget(join);

    KitButton* dashboard = OnlineKit::button(page, QStringLiteral("\u200Dوضع الأستاذ (إحصائيات + واجبات)"), QStringLiteral("TeacherButton"));
    connect(dashboard, &QAbstractButton::clicked, this, &ClassScreen::_go_teacher);
    column->addWidget(dashboard);
    _status = OnlineKit::text(page, {}, 15, c.muted, QStringLiteral("Status"));
    column->addWidget(_status);
    _joined = OnlineKit::text(page, {}, 17, c.text, QStringLiteral("JoinedLine"), true);
    _joined->hide();
    column->addWidget(_joined);
    KitButton* refresh = OnlineKit::button(page, QStringLiteral("↻ تحديث ترتيب القسم"), QStringLiteral("RefreshButton"));
    connect(refresh, &QAbstractButton::clicked, this, &ClassScreen::_on_refresh_pressed);
    column->addWidget(refresh);
    _ranking = OnlineKit::list(page, QStringLiteral("Ranking"));
    column->addWidget(_ranking);
    column->addWidget(OnlineKit::text(page, QStringLiteral("واجباتي"), 18, c.text, QStringLiteral("AssignmentsHeading"), true));
    _assignments = OnlineKit::list(page, QStringLiteral("Assignments"));
    column->addWidget(_assignments);
    column->addStretch(1);

    if (!OnlineKit::configured()) {
        _status->setText(OnlineKit::UNAVAILABLE);
        return;
    }
    const QString code = class_code();
    if (code.isEmpty()) return;
    _show_joined(code);
    // Placeholder rows stand in the lists until the replies come. Both reply handlers clear their
    // list before looking at the outcome, so the rows also go when a fetch fails.
    OnlineKit::placeholders(_ranking, 4, _unit);
    OnlineKit::placeholders(_assignments, 3, _unit);
    _fetch_members(code);
    _fetch_assignments(code);
}

void ClassScreen::_show_joined(const QString& code) {
    if (!_joined) return;
    _joined->setText(QStringLiteral("قسمُك الحالي: ") + code);
    _joined->show();
}

// `_members_request` lets only the newest fetch reach the list. If a refresh and a join both start
// one, the reply to the earlier fetch is dropped even when it comes in last, and so cannot
// overwrite the newer ranking.
void ClassScreen::_fetch_members(const QString& code) {
    if (BackendService* b = OnlineKit::backend())
        b->fetch_class_members(code, OnlineKit::latest(this, _members_request, [this](bool ok, const QVariantList& rows) {
                                   _on_members_loaded(ok, rows);
                               }));
}

// Has a counter of its own, so a new member fetch does not discard an assignment reply still on
// its way.
void ClassScreen::_fetch_assignments(const QString& code) {
    if (BackendService* b = OnlineKit::backend())
        b->fetch_assignments(code, OnlineKit::latest(this, _assignments_request, [this](bool ok, const QVariantList& rows) {
                                 _on_assignments_loaded(ok, rows);
                             }));
}

void ClassScreen::_on_create_pressed() {
    OnlineKit::click();
    const QString name = _name_field ? _name_field->text() : QString();
    // Trimming serves only this check: a name of spaces counts as empty, but an accepted name is
    // sent as typed.
    if (name.trimmed().isEmpty()) {
        _status->setText(QStringLiteral("أدخل اسم القسم أولاً."));
        return;
    }
    BackendService* b = OnlineKit::backend();
    if (!b || _creating) return;  // a second tap while the first runs would make a second class
    _creating = true;
    OnlineKit::loading(_status, QStringLiteral("جارٍ إنشاء القسم"));
    b->create_class(name, BackendService::Record(this, [this](bool ok, const QString& message, const QVariantMap& data) {
                        // Cleared before the outcome is looked at, on failure too; otherwise one
                        // failed attempt would block the button for as long as the screen lives.
                        _creating = false;
                        _on_class_updated(ok, message, data);
                    }));
}

// The typed code is not checked here. Even an empty one goes to the backend, and the message in
// its reply is what the learner sees.
void ClassScreen::_on_join_pressed() {
    OnlineKit::click();
    OnlineKit::loading(_status, QStringLiteral("جارٍ الانضمام"));
    if (BackendService* b = OnlineKit::backend())
        b->join_class(_code_field ? _code_field->text() : QString(),
                      BackendService::Record(this, [this](bool ok, const QString& message, const QVariantMap& data) {
                          _on_class_updated(ok, message, data);
                      }));
}

// Serves both creating and joining, and tells them apart by the code alone. If the reply's code
// equals the profile's, the learner is in that class and the ranking is loaded; any other code is
// shown as newly created, to be passed on to pupils. Joining therefore relies on the profile
// holding the new code before this runs.
void ClassScreen::_on_class_updated(bool success, const QString& message, const QVariantMap& data) {
    const auto c = OnlineKit::Colours::current();
    OnlineKit::set_text(_status, message, success ? c.green : c.amber);
    if (!success) return;
    const QString code = data.value(QStringLiteral("code")).toString().trimmed();
    // A success without a code changes nothing but the status line.
    if (code.isEmpty()) return;
    if (code == class_code()) {
        _show_joined(code);
        OnlineKit::placeholders(_ranking, 4, _unit);
        _fetch_members(code);
        return;
    }
    if (_created_code) {
        _created_code->setText(QStringLiteral("الرمز: ") + code);
        _created_code->show();
    }
}

// Updates the learner's XP first and fetches the members in the callback, so that the ranking can
// include the new figure. The callback gets no success flag, so the fetch does not depend on how
// the update went.
void ClassScreen::_on_refresh_pressed() {
    OnlineKit::click();
    const QString code = class_code();
    if (code.isEmpty()) {
        _status->setText(QStringLiteral("لست في أي قسم بعد."));
        return;
    }
    OnlineKit::loading(_status, REFRESHING);
    if (BackendService* b = OnlineKit::backend())
        b->update_class_xp(BackendReply<>(this, [this] {
            const QString now = class_code();  // the class may have changed during the wait
            if (!now.isEmpty()) _fetch_members(now);
        }));
}

void ClassScreen::_on_members_loaded(bool success, const QVariantList& rows) {
    OnlineKit::clear(_ranking);
    const auto c = OnlineKit::Colours::current();
    if (!success) {
        OnlineKit::set_text(_status, QStringLiteral("⚠\uFE0F تعذّر تحميل أعضاء القسم — تحقّق من الاتصال وأعد المحاولة."), c.amber);
        return;
    }
    // Removes only the refresh notice, matched by its beginning because the label may hold more
    // than that text. A message such as the one left by a successful join stays readable when the
    // ranking arrives.
    if (_status && _status->text().startsWith(REFRESHING)) OnlineKit::set_text(_status, {}, c.muted);
    BackendService* backend = OnlineKit::backend();
    // Empty without a backend or an account id. The check in the loop then marks no row as the
    // learner's own; without it, a row lacking `student_id` would match, as two empty strings are
    // equal.
    const QString me = backend ? backend->cloud_student_id() : QString();
    // The page made in ready() was local to it, so the handlers make a new one from the stored
    // unit.
    const OnlineKit::Page page = OnlineKit::Page::at(_unit);
    int rank = 0;
    for (const QVariant& item : rows) {
        const QVariantMap row = item.toMap();
        // The learner's own row by account, not by name: classmates may share a name.
        const bool own = !me.isEmpty() && row.value(QStringLiteral("student_id")).toString() == me;
        QVBoxLayout* inner = nullptr;
        OnlineKit::row_card(page, _ranking, QStringLiteral("MemberRow"), &inner, own);
        auto* line = new QHBoxLayout;
        // The rank is the row's place in the reply, which is not sorted here. Equal XP still gives
        // different ranks: two leading rows with 50 XP each become 1 and 2.
        line->addWidget(OnlineKit::tag(page, QString::number(++rank), 16, c.text, QStringLiteral("MemberRank"), true));
        QString name = row.value(QStringLiteral("name")).toString();
        if (name.trimmed().isEmpty()) name = QStringLiteral("مجهول");
        if (own) name += QStringLiteral("  (أنت)");
        line->addWidget(OnlineKit::text(page, name, 16, c.text, QStringLiteral("MemberName")), 1);
        // A missing or non-numeric `xp` converts to 0, so the row reads "0 XP".
        line->addWidget(OnlineKit::tag(page, OnlineKit::fill(QStringLiteral("%d XP"), {row.value(QStringLiteral("xp")).toLongLong()}),
                                        16, c.amber, QStringLiteral("MemberXp"), true));
        inner->addLayout(line);
    }
}

// On failure the list is left empty and the status line is not touched.
void ClassScreen::_on_assignments_loaded(bool success, const QVariantList& rows) {
    OnlineKit::clear(_assignments);
    if (!success) return;
    const OnlineKit::Page page = OnlineKit::Page::at(_unit);
    for (const QVariant& item : rows) {
        const QVariantMap row = item.toMap();
        QVBoxLayout* inner = OnlineKit::assignment_card(page, _assignments, row);
        KitButton* solve = OnlineKit::button(page, QStringLiteral("▶ حل الواجب"), QStringLiteral("SolveButton"), true);
        // The row is captured by value, because the loop variable and the reply are gone by the
        // time of the tap.
        connect(solve, &QAbstractButton::clicked, this, [this, row] { _open_assignment(row); });
        inner->addWidget(solve);
    }
}

void ClassScreen::_open_assignment(const QVariantMap& row) {
    OnlineKit::click();
    BackendService* backend = OnlineKit::backend();
    if (!backend) return;
    const QString title = row.value(QStringLiteral("title")).toString();
    // change_scene() is given only a path, so the chosen assignment is left on the backend service
    // and must be set before the switch. An empty title gets the default one, and `card_ids` is
    // stored as a list even when the row has none.
    backend->active_assignment = {
        {QStringLiteral("id"), row.value(QStringLiteral("id"))},
        {QStringLiteral("title"), title.isEmpty() ? OnlineKit::DEFAULT_TITLE : title},
        {QStringLiteral("source_file"), row.value(QStringLiteral("source_file"))},
        {QStringLiteral("card_ids"), row.value(QStringLiteral("card_ids")).toList()},
    };
    OnlineKit::change_scene(AssignmentGame::PATH);
}

void ClassScreen::_go_teacher() {
    OnlineKit::click();
    OnlineKit::change_scene(TEACHER);
}

void ClassScreen::_go_back() {
    OnlineKit::click();
    OnlineKit::go_back();
}
