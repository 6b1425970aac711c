/*
 * Lets a teacher load a class by its code, see its pupils and set them card assignments. ready()
 * builds the page, lists the packaged banks and, if a code is already known, starts the first
 * load. A load sends two independent requests, and their replies rebuild the roster and the
 * assignment list. Creating an assignment draws card ids locally, sends them to the backend and,
 * on success, fetches the assignment list again. The code is read from its field through _code()
 * at each use, and _creating holds back a second save while one is running.
 */
#include "community/TeacherScreen.h"

#include "cloud/BackendService.h"
#include "community/OnlineKit.h"
#include "engine/Paths.h"
#include "engine/Services.h"
#include "learner/progress/PlayerProfileManager.h"
#include "learner/review/FlashcardManager.h"
#include "look/PageKit.h"
#include "look/RTLOptionButton.h"
#include "look/kit/KitButton.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>

TeacherScreen::TeacherScreen(QWidget* parent) : Screen(parent) { setObjectName(QStringLiteral("TeacherScreen")); }

// Looks only at files directly in the folder; a missing folder gives an empty list.
// completeBaseName() drops just the last suffix, so "unit.1.json" becomes "unit.1". The order is
// left open here because _populate_files() sorts the joined list.
QStringList TeacherScreen::_scan_dir(const QString& folder, const QString& prefix) {
    // A test's packaged folder stands for the whole folder, so a listing never mixes the two.
    const QDir dir(Paths::packaged(folder));
    QStringList out;
    for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::NoSort))
        out << prefix + file.completeBaseName();
    return out;
}

// The prefix keeps files of the same name apart: flashcards/a.json is listed as "a" and
// flashcards/ported/a.json as "ported/a". These strings are both the choices shown and the source
// names passed to _pick_card_ids() and the backend, so changing their form affects all three.
QStringList TeacherScreen::_populate_files() {
    QStringList files = _scan_dir(QStringLiteral("flashcards"), {}) + _scan_dir(QStringLiteral("flashcards/ported"), QStringLiteral("ported/"));
    std::sort(files.begin(), files.end());
    return files;
}

QVariantList TeacherScreen::_pick_card_ids(const QString& source_file, int count) {
    // The manager is looked up under two names, and the first one registered wins. With neither
    // there, the empty result makes _on_create_assignment() stop with a message.
    auto* banks = Services::get<FlashcardManager>(QStringLiteral("FlashcardManagerAutoload"));
    if (!banks) banks = Services::get<FlashcardManager>(QStringLiteral("FlashcardManager"));
    if (!banks) return {};
    QStringList ids;
    // A card without an id is passed over, since the assignment consists of ids alone.
    for (const nlohmann::json& card : *banks->get_filtered_mcq(source_file))
        if (const std::string id = FlashcardManager::card_id(card); !id.empty()) ids << QString::fromStdString(id);
    std::random_device seed;  // a fresh draw for every assignment
    std::mt19937 draw(seed());
    // Shuffling the whole list and taking its front means that no entry is drawn twice.
    std::shuffle(ids.begin(), ids.end(), draw);
    QVariantList out;
    // Clamped at both ends: a count of 10 with 7 ids gives 7, and a negative count gives none.
    for (int i = 0; i < std::min<qsizetype>(std::max(count, 0), ids.size()); ++i) out << ids[i];
    return out;
}

void TeacherScreen::ready() {
    const OnlineKit::Page page = OnlineKit::page(this);
    // Kept because the replies build their rows after this page object is gone; they make a new
    // one with Page::at(_unit).
    _unit = page.unit;
    const auto c = OnlineKit::Colours::current();
    QVBoxLayout* column = page.column;
    column->addWidget(OnlineKit::text(page, QStringLiteral("\u200Dلوحة الأستاذ"), 24, c.text, QStringLiteral("Title"), true));
    column->addWidget(OnlineKit::text(
        page, QStringLiteral("أدخل رمز قسمك لعرض إحصائيات التلاميذ وإسناد الواجبات. تحتاج اتصالاً."), 15, c.muted,
        QStringLiteral("Notice")));

    auto* code_row = new QHBoxLayout;
    _code_field = OnlineKit::field(page, QStringLiteral("رمز القسم"), QStringLiteral("CodeField"), 6);
    // Filled in before the check at the end of this method, which loads the class at once when the
    // field is not blank.
    if (auto* p = Services::get<PlayerProfileManager>(QStringLiteral("Profile"))) _code_field->setText(p->class_code());
    code_row->addWidget(_code_field, 1);
    KitButton* load = OnlineKit::button(page, QStringLiteral("تحميل"), QStringLiteral("LoadButton"), true);
    connect(load, &QAbstractButton::clicked, this, &TeacherScreen::_on_load_pressed);
    code_row->addWidget(load);
    column->addLayout(code_row);
    _status = OnlineKit::text(page, {}, 15, c.muted, QStringLiteral("Status"));
    column->addWidget(_status);
    column->addWidget(OnlineKit::text(page, QStringLiteral("التلاميذ"), 18, c.text, QStringLiteral("RosterHeading"), true));
    _roster = OnlineKit::list(page, QStringLiteral("Roster"));
    column->addWidget(_roster);

    QVBoxLayout* form = nullptr;
    column->addWidget(OnlineKit::card(page, &form));
    form->addWidget(OnlineKit::text(page, QStringLiteral("✎ إسناد واجب"), 18, c.text, QStringLiteral("AssignHeading"), true));
    _title_field = OnlineKit::field(page, QStringLiteral("عنوان الواجب (مثال: مراجعة المجال 1)"), QStringLiteral("TitleField"));
    form->addWidget(_title_field);
    form->addWidget(OnlineKit::text(page, QStringLiteral("مصدر البطاقات:"), 16, c.text, QStringLiteral("BankLabel")));
    _bank = new RTLOptionButton;
    _bank->setObjectName(QStringLiteral("BankChoice"));
    _bank->setFont(PageKit::font(page.px(16)));
    _bank->setMinimumHeight(page.px(44));
    // Kept beyond filling the chooser: _on_create_assignment() accepts only a bank that is in this
    // list.
    _files = _populate_files();
    // The placeholder text goes into the chooser but not into _files, so it can't be taken for a
    // bank.
    if (_files.isEmpty()) _bank->addItem(NO_FILES);
    else _bank->addItems(_files);
    _bank->setCurrentIndex(0);
    form->addWidget(_bank);
    form->addWidget(OnlineKit::text(page, QStringLiteral("عدد البطاقات:"), 16, c.text, QStringLiteral("CountLabel")));
    _count = new QSpinBox;
    _count->setObjectName(QStringLiteral("CountField"));
    // Keeps a typed number within 3 to 30, so _pick_card_ids() gets a count of at least 3 from
    // here.
    _count->setRange(MIN_CARDS, MAX_CARDS);
    _count->setSingleStep(1);
    _count->setValue(DEFAULT_CARDS);
    _count->setFont(PageKit::font(page.px(16)));
    _count->setMinimumHeight(page.px(44));
    // The theme styles line fields but not number fields: the same face in either mode; the number
    // is typed, as the styled arrows would be blank.
    _count->setButtonSymbols(QAbstractSpinBox::NoButtons);
    _count->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);  // at the right, as the fields around it
    _count->setStyleSheet(QStringLiteral("QSpinBox { background: %1; color: %2; border: 1px solid %3; border-radius: %4px; "
                                         "padding: 0 %5px; }")
                              .arg(c.card.name(), c.text.name(), c.muted.name())
                              .arg(page.px(10))
                              .arg(page.px(10)));
    form->addWidget(_count);
    KitButton* create = OnlineKit::button(page, QStringLiteral("+ إنشاء الواجب"), QStringLiteral("CreateAssignmentButton"), true);
    connect(create, &QAbstractButton::clicked, this, &TeacherScreen::_on_create_assignment);
    form->addWidget(create);
    _card_status = OnlineKit::text(page, {}, 15, c.muted, QStringLiteral("CardStatus"));
    form->addWidget(_card_status);

    column->addWidget(OnlineKit::text(page, QStringLiteral("الواجبات الحالية"), 18, c.text, QStringLiteral("AssignmentsHeading"), true));
    _assignments = OnlineKit::list(page, QStringLiteral("Assignments"));
    column->addWidget(_assignments);
    column->addStretch(1);

    // Without a configured backend the page is still built in full, but the notice takes the
    // status line and no first load is started.
    if (!OnlineKit::configured()) {
        _status->setText(OnlineKit::UNAVAILABLE);
        return;
    }
    // Must stay last: the load writes to the status line, the roster and the assignment list, all
    // made above.
    if (!_code_field->text().trimmed().isEmpty()) _on_load_pressed();
}

// Typed case and stray spaces don't matter: " ab12cd " gives "AB12CD". Without the field the
// result is empty, which the callers treat as no code entered.
QString TeacherScreen::_code() const { return _code_field ? _code_field->text().trimmed().toUpper() : QString(); }

void TeacherScreen::_on_load_pressed() {
    OnlineKit::click();
    const QString code = _code();
    if (code.isEmpty()) {
        _status->setText(QStringLiteral("أدخل رمز القسم."));
        return;
    }
    // The wait text and placeholders go in before the requests, so that a reply replaces them and
    // not the other way round.
    OnlineKit::loading(_status, QStringLiteral("جارٍ التحميل"));
    OnlineKit::placeholders(_roster, 4, _unit);
    OnlineKit::placeholders(_assignments, 3, _unit);
    BackendService* backend = OnlineKit::backend();
    if (!backend) return;
    // The roster and the assignment list each have their own request number, so the two replies
    // may come in either order.
    backend->fetch_class_members(code, OnlineKit::latest(this, _members_request, [this](bool ok, const QVariantList& rows) {
                                     _on_members_loaded(ok, rows);
                                 }));
    _fetch_assignments(code);
}

// Separate from the load so that a saved assignment can refresh this list without fetching the
// roster again.
void TeacherScreen::_fetch_assignments(const QString& code) {
    if (BackendService* b = OnlineKit::backend())
        b->fetch_assignments(code, OnlineKit::latest(this, _assignments_request, [this](bool ok, const QVariantList& rows) {
                                 _on_assignments_loaded(ok, rows);
                             }));
}

void TeacherScreen::_on_members_loaded(bool success, const QVariantList& rows) {
    // Cleared before the result is looked at, so neither a failure nor an empty class leaves the
    // placeholders standing.
    OnlineKit::clear(_roster);
    const auto c = OnlineKit::Colours::current();
    if (!success) return OnlineKit::set_text(_status, QStringLiteral("⚠\uFE0F تعذّر التحميل — تحقّق من الرمز والاتصال."), c.amber);
    if (rows.isEmpty())
        return OnlineKit::set_text(
            _status, QStringLiteral("لا يوجد تلاميذ بعد في هذا القسم. شارك رمز القسم مع تلاميذك لينضمّوا."), c.muted);
    OnlineKit::set_text(_status, OnlineKit::fill(QStringLiteral("%d تلميذ"), {rows.size()}), c.muted);
    const OnlineKit::Page page = OnlineKit::Page::at(_unit);
    for (const QVariant& item : rows) {
        const QVariantMap row = item.toMap();
        QVBoxLayout* inner = nullptr;
        OnlineKit::row_card(page, _roster, QStringLiteral("PupilRow"), &inner);
        QString name = row.value(QStringLiteral("name")).toString();
        // Covers a missing name, an empty one and one of spaces only. Missing figures need no such
        // care, as toLongLong() turns them into 0.
        if (name.trimmed().isEmpty()) name = QStringLiteral("مجهول");
        inner->addWidget(OnlineKit::text(page, name, 16, c.text, QStringLiteral("PupilName"), true));
        inner->addWidget(OnlineKit::text(
            page,
            OnlineKit::fill(QStringLiteral("⚡ الأسبوع: %d XP   •   الإجمالي: %d XP   •   %d يوم"),
                            {row.value(QStringLiteral("xp")).toLongLong(), row.value(QStringLiteral("total_xp")).toLongLong(),
                             row.value(QStringLiteral("streak")).toLongLong()}),
            13, c.muted, QStringLiteral("PupilFigures")));
    }
}

// The checks run in order: code, bank, cards, backend. The first three answer in the card status
// line, and all of them return before _creating is set, so a refused attempt doesn't block the
// next.
void TeacherScreen::_on_create_assignment() {
    OnlineKit::click();
    const auto c = OnlineKit::Colours::current();
    const QString code = _code();
    if (code.isEmpty()) return OnlineKit::set_text(_card_status, QStringLiteral("أدخل رمز القسم أولاً."), c.amber);
    const QString bank = _bank ? _bank->currentText() : QString();
    // Tests the text against the list read in ready(), which also rules out an empty choice.
    if (bank.isEmpty() || bank == NO_FILES || !_files.contains(bank))
        return OnlineKit::set_text(_card_status, QStringLiteral("اختر مصدر البطاقات."), c.amber);
    const QVariantList ids = _pick_card_ids(bank, _count ? _count->value() : DEFAULT_CARDS);
    // Empty when the bank has no multiple-choice cards, when none of them has an id, or when no
    // manager was found.
    if (ids.isEmpty())
        return OnlineKit::set_text(
            _card_status,
            QStringLiteral("لا توجد بطاقات اختيار من متعدد في هذا الملف. اختر ملفاً يحتوي أسئلة اختيار من متعدد."), c.amber);
    QString title = _title_field ? _title_field->text().trimmed() : QString();
    // A blank title falls back to the bank's listed name, such as "ported/a".
    if (title.isEmpty()) title = bank;
    BackendService* b = OnlineKit::backend();
    if (!b || _creating) return;  // a second tap while the first runs would set the work twice
    // Set before the call because the reply clears it; set afterwards, an immediate reply would
    // leave it on and block later saves.
    _creating = true;
    OnlineKit::set_text(_card_status, {}, c.muted);
    OnlineKit::loading(_card_status, QStringLiteral("جارٍ الإنشاء"));
    b->create_assignment(code, title, bank, ids, BackendService::Message(this, [this](bool ok, const QString& message) {
                             // Cleared on failure as well as success, so the teacher can try
                             // again.
                             _creating = false;
                             _on_assignment_saved(ok, message);
                         }));
}

void TeacherScreen::_on_assignment_saved(bool success, const QString& message) {
    const auto c = OnlineKit::Colours::current();
    // The backend's message is shown in both cases; the colour alone tells success from failure.
    OnlineKit::set_text(_card_status, message, success ? c.green : c.amber);
    if (success) _fetch_assignments(_code());
}

void TeacherScreen::_on_assignments_loaded(bool success, const QVariantList& rows) {
    OnlineKit::clear(_assignments);
    // A failed fetch leaves the list empty; the status line belongs to the roster's reply.
    if (!success) return;
    const auto c = OnlineKit::Colours::current();
    const OnlineKit::Page page = OnlineKit::Page::at(_unit);
    for (const QVariant& item : rows) {
        const QVariantMap row = item.toMap();
        QVBoxLayout* inner = OnlineKit::assignment_card(page, _assignments, row);
        QLabel* line = OnlineKit::text(page, QStringLiteral("اضغط لعرض من أنجز..."), 13, c.muted, QStringLiteral("ResultsLine"));
        inner->addWidget(line);
        KitButton* who = OnlineKit::button(page, QStringLiteral("من أنجز الواجب؟"), QStringLiteral("ResultsButton"));
        const QString id = row.value(QStringLiteral("id")).toString();
        // The id and label are captured by value, since both variables end with this pass of the
        // loop. The label and the button share one card.
        connect(who, &QAbstractButton::clicked, this, [this, id, line] { _show_results(id, line); });
        inner->addWidget(who);
    }
}

void TeacherScreen::_show_results(const QString& assignment_id, QLabel* line) {
    OnlineKit::click();
    line->setText(QStringLiteral("..."));
    BackendService* backend = OnlineKit::backend();
    if (!backend) return;
    // The line owns the wait: a reply for a card the list has since rebuilt is dropped.
    backend->fetch_assignment_results(assignment_id, BackendReply<const QVariantList&>(line, [line](const QVariantList& rows) {
        if (rows.isEmpty()) return line->setText(QStringLiteral("لم ينجزه أحد بعد."));
        QStringList entries;
        for (const QVariant& item : rows) {
            const QVariantMap r = item.toMap();
            QString name = r.value(QStringLiteral("name")).toString();
            // Only an absent or null name becomes "?"; an empty string stays empty. A null name
            // with score 7 of 10 reads "? (7/10)".
            if (!r.contains(QStringLiteral("name")) || r.value(QStringLiteral("name")).isNull()) name = QStringLiteral("?");
            entries << name + OnlineKit::fill(QStringLiteral(" (%d/%d)"), {r.value(QStringLiteral("score")).toLongLong(),
                                                                          r.value(QStringLiteral("total")).toLongLong()});
        }
        line->setText(QStringLiteral("✔ ") + entries.join(QStringLiteral("، ")));
    }));
}

void TeacherScreen::_go_back() {
    OnlineKit::click();
    OnlineKit::go_back();
}
