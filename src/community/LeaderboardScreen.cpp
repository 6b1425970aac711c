/*
 * Shows ranked lists of learners, game results or classes, fetched from the cloud backend for the
 * learner's school year. ready() builds the page and fills both pickers; after that a mode button,
 * a picker or the refresh button leads to _reload(), which sends a request whose reply
 * _show_rows() turns into cards. For the two XP modes and the classes, the learner's own figures
 * are sent first and the list is fetched after that call has answered. Replies can arrive late or
 * out of order, so _request numbers each reload and a reply with an older number is dropped.
 * Without a configured backend the page is still built, but shows a notice and loads nothing.
 */
#include "community/LeaderboardScreen.h"

#include "cloud/BackendService.h"
#include "community/OnlineKit.h"
#include "engine/Services.h"
#include "learner/progress/Curriculum.h"
#include "learner/progress/PlayerProfileManager.h"
#include "look/PageKit.h"
#include "look/RTLOptionButton.h"
#include "look/kit/KitButton.h"
#include "quiz/MathGameCatalog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <utility>

namespace {
// These helpers look the service up on each call and pass on a null when there is none, so the
// code below checks before use.
Curriculum* curriculum() { return Services::get<Curriculum>(QStringLiteral("Curriculum")); }
PlayerProfileManager* profile() { return Services::get<PlayerProfileManager>(QStringLiteral("Profile")); }
// Without a profile the year falls back to "1AS", so labels and requests still have a year to work
// with.
QString year() { return profile() ? profile()->selected_year() : QStringLiteral("1AS"); }
QString own_stream() { return profile() ? profile()->stream() : QString(); }

// Games offered whatever the year, added by game_choices() after the catalog's own. The second
// value is the id sent to the backend, the first only the picker's label.
const LeaderboardScreen::Choice QUICK_MODES[] = {
    {QStringLiteral("⏱\uFE0F سباق الحساب الذهني"), QStringLiteral("speed_race")},
    {QStringLiteral("🔥 تحدّي اليوم"), QStringLiteral("daily_hub")},
    {QStringLiteral("🪜 سلّم التحدّي"), QStringLiteral("ladder")},
    {QStringLiteral("❓ مسابقة النقاط"), QStringLiteral("quiz_points")},
    {QStringLiteral("🕵\uFE0F اكتشف الخطأ"), QStringLiteral("find_mistake")},
    {QStringLiteral("🃏 لعبة المطابقة"), QStringLiteral("matching")},
};

// The wording of one mode: the message for an empty list, the line with the number of rows, and
// the unit written after each value.
struct ModeTexts {
    const char* mode;
    QString empty;
    QString count;  // with %d
    QString unit;
};
// Returns a reference into a static table, so it stays valid after the call. An unknown mode gets
// the first entry, "global", and not an error.
const ModeTexts& texts_for(const QString& mode) {
    static const ModeTexts table[] = {
        {"global", QStringLiteral("لا توجد نتائج بعد. أنهِ درساً أو تحدّياً لتدخل الترتيب."), QStringLiteral("أفضل %d لاعب"),
         QStringLiteral("XP")},
        {"weekly", QStringLiteral("لا توجد نتائج لهذا الأسبوع بعد. تدرّب اليوم لتظهر هنا."),
         QStringLiteral("أفضل %d هذا الأسبوع"), QStringLiteral("XP")},
        {"games", QStringLiteral("لا نتائج لهذه اللعبة هذا الأسبوع بعد — العبها لتتصدّرها."),
         QStringLiteral("أفضل %d في هذه اللعبة"), QStringLiteral("نقطة")},
        {"classes", QStringLiteral("لا توجد أقسام بعد — أنشئ قسماً أو انضمَّ لقسم من صفحة المزامنة."),
         QStringLiteral("%d قسم متنافس هذا الأسبوع"), QStringLiteral("XP")},
    };
    for (const ModeTexts& t : table)
        if (mode == QLatin1String(t.mode)) return t;
    return table[0];
}

// A row value as a whole number, 0 when missing or not a number.
qint64 number(const QVariantMap& row, const char* key) { return row.value(QLatin1String(key)).toLongLong(); }
}  // namespace

LeaderboardScreen::LeaderboardScreen(QWidget* parent) : Screen(parent) { setObjectName(QStringLiteral("LeaderboardScreen")); }

// The result holds at least one entry, and ready() relies on that when it indexes the list without
// checking for an empty one.
QVector<LeaderboardScreen::Choice> LeaderboardScreen::stream_choices() {
    QVector<Choice> out;
    if (Curriculum* c = curriculum())
        for (const QString& id : c->filieres_for_year(year())) out.push_back({c->filiere_label(id), id});
    // With no curriculum or no streams for the year, the single choice carries the learner's own
    // stream, or "all" if that is empty too.
    if (out.isEmpty()) out.push_back({QStringLiteral("الكل"), own_stream().isEmpty() ? QStringLiteral("all") : own_stream()});
    return out;
}

// Catalog games come first in catalog order, then the quick modes. An id is listed once, so a
// quick mode the catalog already holds keeps the catalog's title.
QVector<LeaderboardScreen::Choice> LeaderboardScreen::game_choices() {
    QVector<Choice> out;
    auto listed = [&out](const QString& id) {
        return std::any_of(out.begin(), out.end(), [&id](const Choice& c) { return c.id == id; });
    };
    if (auto* catalog = Services::get<MathGameCatalog>(QStringLiteral("MathGameCatalog")))
        for (const QVariant& item : catalog->games_for_year(year())) {
            const QVariantMap entry = item.toMap();
            const QString id = MathGameCatalog::entry_id(entry);
            // Skips entries whose mechanic is "tool", and those with no id, since the id is what
            // the ranking is requested by.
            if (MathGameCatalog::entry_mechanic(entry) == QLatin1String("tool") || id.isEmpty() || listed(id)) continue;
            const QString title = entry.value(QStringLiteral("title_ar")).toString();
            // A game without an Arabic title is shown under its id, so its line in the picker is
            // not blank.
            out.push_back({title.isEmpty() ? id : title, id});
        }
    for (const Choice& quick : QUICK_MODES)
        if (!listed(quick.id)) out.push_back(quick);
    return out;
}

// Rank 1 gets the filled star, 2 and 3 the hollow one, and from 4 on the number itself is shown.
QString LeaderboardScreen::rank_mark(int rank) {
    if (rank == 1) return QStringLiteral("★");
    if (rank == 2 || rank == 3) return QStringLiteral("☆");
    return QString::number(rank);
}

// Without a curriculum the answer is yes, which keeps the stream picker reachable.
bool LeaderboardScreen::_stream_choice() const {
    Curriculum* c = curriculum();
    return !c || !c->year_has_no_filiere(year());
}

// The order matters: both pickers are filled and the current stream and game set before _reload()
// runs, because the request is made from those values. _apply_mode_ui() comes before the backend
// check so that the hint and rows are right even offline.
void LeaderboardScreen::ready() {
    const OnlineKit::Page page = OnlineKit::page(this);
    _unit = page.unit;
    const auto c = OnlineKit::Colours::current();
    QVBoxLayout* column = page.column;
    column->addWidget(OnlineKit::text(page, QStringLiteral("★ لوحة المتصدّرين"), 24, c.text, QStringLiteral("Title"), true));

    // Two rows of two: four in a row leave "الأسبوعي", one word, less room than it needs on a phone.
    auto* modes = new QGridLayout;
    modes->setSpacing(page.px(6));
    const std::pair<QString, QString> mode_buttons[] = {
        {QStringLiteral("الإجمالي"), QStringLiteral("global")},
        {QStringLiteral("الأسبوعي"), QStringLiteral("weekly")},
        {QStringLiteral("الألعاب 🎮"), QStringLiteral("games")},
        {QStringLiteral("الأقسام 🏫"), QStringLiteral("classes")},
    };
    int at = 0;
    for (const auto& [label, mode] : mode_buttons) {
        KitButton* b = OnlineKit::button(page, label, QStringLiteral("Mode_") + mode);
        b->setSizePolicy(QSizePolicy::Ignored, b->sizePolicy().verticalPolicy());  // equal shares of the row
        // The init-capture gives the handler its own copy of the mode, as the array and the loop's
        // binding are gone when a click comes.
        connect(b, &QAbstractButton::clicked, this, [this, mode = mode] {
            OnlineKit::click();
            _set_mode(mode);
        });
        // Fills the grid row by row: the third button has at = 2 and lands in row 1, column 0.
        modes->addWidget(b, at / 2, at % 2);
        ++at;
    }
    modes->setColumnStretch(0, 1);
    modes->setColumnStretch(1, 1);
    column->addLayout(modes);

    _hint = OnlineKit::text(page, {}, 15, c.muted, QStringLiteral("Hint"));
    column->addWidget(_hint);

    // Builds a labelled picker row and stores the picker through the reference, so the same code
    // serves both members. It captures locals by reference and must not outlive ready().
    auto picker_row = [&](const QString& name, const QString& label, QPointer<QComboBox>& picker) {
        auto* row = new QWidget;
        row->setObjectName(name);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(OnlineKit::tag(page, label, 16, c.text, name + QStringLiteral("Label")));
        picker = new RTLOptionButton;
        picker->setObjectName(name + QStringLiteral("Picker"));
        picker->setFont(PageKit::font(page.px(16)));
        picker->setMinimumHeight(page.px(44));
        line->addWidget(picker, 1);
        column->addWidget(row);
        return row;
    };
    _stream_row = picker_row(QStringLiteral("StreamRow"), QStringLiteral("الشعبة:"), _stream_picker);
    _game_row = picker_row(QStringLiteral("GameRow"), QStringLiteral("اللعبة:"), _game_picker);
    _game_row->hide();

    _streams = stream_choices();
    // Stays -1 if the learner's stream is not among the choices; max() then turns it into 0, the
    // first entry. The same index sets both the picker and _current_stream, so the two agree from
    // the start.
    int selected = -1;
    for (int i = 0; i < _streams.size(); ++i) {
        _stream_picker->addItem(_streams[i].label, _streams[i].id);
        if (selected < 0 && _streams[i].id == own_stream()) selected = i;
    }
    _stream_picker->setCurrentIndex(std::max(selected, 0));
    _current_stream = _streams[std::max(selected, 0)].id;
    // activated is emitted for a choice by the user, not for setCurrentIndex, so the preselection
    // above does not cause a reload of its own.
    connect(_stream_picker, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= _streams.size()) return;
        OnlineKit::click();
        _current_stream = _streams[index].id;
        _reload();
    });

    _games = game_choices();
    for (const Choice& g : _games) _game_picker->addItem(g.label, g.id);
    _current_game = _games.isEmpty() ? QString() : _games.first().id;
    // An index outside the list falls back to the first game, or to an empty id when there are no
    // games.
    connect(_game_picker, &QComboBox::activated, this, [this](int index) {
        _current_game = index >= 0 && index < _games.size() ? _games[index].id
                        : _games.isEmpty()                  ? QString()
                                                            : _games.first().id;
        _reload();
    });

    KitButton* refresh = OnlineKit::button(page, QStringLiteral("↻ تحديث"), QStringLiteral("RefreshButton"));
    connect(refresh, &QAbstractButton::clicked, this, [this] { _reload(); });
    column->addWidget(refresh);
    _status = OnlineKit::text(page, {}, 15, c.muted, QStringLiteral("Status"));
    column->addWidget(_status);
    _list = OnlineKit::list(page, QStringLiteral("RankList"));
    column->addWidget(_list);
    column->addStretch(1);

    _apply_mode_ui();
    // The refresh button stays in place here; pressing it does nothing, since _reload() makes the
    // same check.
    if (!OnlineKit::configured()) {
        _status->setText(OnlineKit::UNAVAILABLE);
        return;
    }
    _reload();
}

// The mode is stored before the reload, because _reload() copies it into the request and
// _show_rows() compares the reply with it.
void LeaderboardScreen::_set_mode(const QString& mode) {
    _mode = mode;
    _apply_mode_ui();
    if (OnlineKit::configured()) _reload();
}

void LeaderboardScreen::_apply_mode_ui() {
    const bool xp_mode = _mode == QLatin1String("global") || _mode == QLatin1String("weekly");
    // Streams apply to the two XP modes alone, and only in a year that has them; the game picker
    // below belongs to the "games" mode.
    if (_stream_row) _stream_row->setVisible(_stream_choice() && xp_mode);
    if (_game_row) _game_row->setVisible(_mode == QLatin1String("games"));
    Curriculum* c = curriculum();
    const QString label = c ? c->year_label(year()) : year();
    QString hint;
    if (_mode == QLatin1String("global"))
        hint = QStringLiteral("ترتيب متعلّمي مستواك (%1) وشعبتك حسب مجموع نقاط XP.").arg(label);
    else if (_mode == QLatin1String("weekly"))
        hint = QStringLiteral("تحتاج اتصالاً — ترتيب مستواك (%1) وشعبتك حسب مجموع XP آخر 7 أيام.").arg(label);
    else if (_mode == QLatin1String("games"))
        hint = QStringLiteral("أفضل نتيجة هذا الأسبوع لكل لعبة على حدة — نافس على لعبتك المفضلة.");
    else
        hint = QStringLiteral("تحدي الأقسام الأسبوعي: مجموع XP آخر 7 أيام لأعضاء كل قسم.");
    if (_hint) _hint->setText(hint);
}

// Puts up the loading text and placeholders, then starts the request for the current mode. Mode,
// year and stream are copied into locals here, so a fetch that runs after the upload still asks
// for what was chosen at the time.
void LeaderboardScreen::_reload() {
    BackendService* backend = OnlineKit::backend();
    if (!backend || !backend->is_configured()) return;
    OnlineKit::loading(_status, QStringLiteral("جارٍ التحميل"));
    OnlineKit::placeholders(_list, 6, _unit);
    // Taking a new number makes replies to earlier reloads outdated: if 4 is under way and a click
    // starts 5, the rows of 4 are discarded.
    const qint64 request = ++_request;
    const QString mode = _mode;
    const QString y = year();
    Curriculum* c = curriculum();
    // A year without streams is ranked under the fixed id "common_core", and the picker's value is
    // ignored.
    const QString stream = c && c->year_has_no_filiere(y) ? QStringLiteral("common_core") : _current_stream;
    auto show = [this, request, mode](bool ok, const QVariantList& rows) {
        if (request == _request) _show_rows(mode, ok, rows);
    };
    // After the learner's own figures went out, whether they did or not; a reload or mode change
    // made meanwhile makes this fetch pointless, as its reply would not be shown.
    auto then_fetch = [this, request](std::function<void(BackendService*)> fetch) {
        // Wraps a fetch as the reply handler of an upload. The bool is left unnamed on purpose of
        // the flow: a failed upload still leads to the fetch, so the list appears without the
        // learner's latest figures.
        return BackendReply<bool>(this, [this, request, fetch](bool) {
            if (request != _request) return;
            if (BackendService* b = OnlineKit::backend()) fetch(b);
        });
    };
    const BackendService::Rows reply(this, show);
    // Game rankings are fetched directly, with no upload before them.
    if (mode == QLatin1String("games")) {
        backend->fetch_game_leaderboard(_current_game, y, reply);
    } else if (mode == QLatin1String("classes")) {
        backend->submit_score(then_fetch([reply](BackendService* b) { b->fetch_class_challenge(reply); }));
    } else if (mode == QLatin1String("weekly")) {
        // The weekly fetch takes the stream before the year and the global one below takes the
        // year before the stream. Both are strings, so a swap would compile.
        backend->submit_score(then_fetch([reply, stream, y](BackendService* b) { b->fetch_leaderboard(stream, y, reply); }));
    } else {
        backend->push_profile(
            then_fetch([reply, stream, y](BackendService* b) { b->fetch_global_leaderboard(y, stream, reply); }));
    }
}

// Replaces the placeholders with the reply's rows, or with a message when the request failed or
// found nothing.
void LeaderboardScreen::_show_rows(const QString& mode, bool success, const QVariantList& rows) {
    if (mode != _mode || !_list) return;
    // Done before the early exits, so that a failure or an empty result does not leave the
    // placeholders standing.
    OnlineKit::clear(_list);
    const auto c = OnlineKit::Colours::current();
    const ModeTexts& t = texts_for(mode);
    if (!success) return OnlineKit::set_text(_status, FAILED, c.muted);
    if (rows.isEmpty()) return OnlineKit::set_text(_status, t.empty, c.muted);
    OnlineKit::set_text(_status, OnlineKit::fill(t.count, {rows.size()}), c.muted);
    const bool classes = mode == QLatin1String("classes");
    BackendService* backend = OnlineKit::backend();
    // An empty cloud id or class code marks no row as the learner's own; the tests below require
    // it to be filled.
    const QString me = backend ? backend->cloud_student_id() : QString();
    const QString my_class = profile() ? profile()->class_code().trimmed().toUpper() : QString();
    int rank = 0;
    // Ranks follow the order of the rows as received. Nothing is sorted here, and equal values get
    // consecutive ranks.
    for (const QVariant& item : rows) {
        const QVariantMap row = item.toMap();
        QString name;
        bool own = false;
        if (classes) {
            const QString title = row.value(QStringLiteral("class_name")).toString();
            const QVariant best = row.value(QStringLiteral("best"));
            const QString best_name = best.isNull() || !best.isValid() ? QStringLiteral("—") : best.toString();
            // A missing or null class name becomes a question mark, followed by the member count
            // and the best pupil.
            name = (row.contains(QStringLiteral("class_name")) && !row.value(QStringLiteral("class_name")).isNull()
                        ? title
                        : QStringLiteral("؟")) +
                   OnlineKit::fill(QStringLiteral(" (%d تلميذ — الأفضل: "), {number(row, "members")}) + best_name +
                   QStringLiteral(")");
            const QString code = row.value(QStringLiteral("class_code")).toString();
            // The learner's own code was trimmed and upper-cased above, while the row's code is
            // compared as it came.
            own = !my_class.isEmpty() && code == my_class;
        } else {
            const QVariant value = row.value(QStringLiteral("name"));
            name = value.isNull() || !value.isValid() ? QStringLiteral("—") : value.toString();
            const QString id = row.value(QStringLiteral("student_id")).toString();
            own = !me.isEmpty() && id == me;
        }
        // "best" holds the score in game rows, but in class rows it is the name shown above, so
        // classes take their value from "xp" like the other modes.
        const qint64 value = number(row, mode == QLatin1String("games") ? "best" : "xp");
        _list->layout()->addWidget(_make_row(++rank, name, QString::number(value) + QLatin1Char(' ') + t.unit, own));
    }
}

QWidget* LeaderboardScreen::_make_row(int rank, const QString& name, const QString& value, bool own) {
    // The page made in ready() was local to it, so an equivalent is rebuilt from the saved _unit
    // to give the cards the same scale.
    const OnlineKit::Page page = OnlineKit::Page::at(_unit);
    const auto c = OnlineKit::Colours::current();
    QVBoxLayout* inner = nullptr;
    QWidget* card = OnlineKit::row_card(page, nullptr, QStringLiteral("RankRow"), &inner, own);
    auto* line = new QHBoxLayout;
    line->addWidget(OnlineKit::tag(page, rank_mark(rank), 18, c.text, QStringLiteral("RankMark"), true));
    // A blank name is replaced before the own-row suffix is added, so even a nameless learner can
    // find their line.
    const QString shown = (name.trimmed().isEmpty() ? QStringLiteral("مجهول") : name) + (own ? YOU : QString());
    // The stretch gives the name the spare width, leaving the rank and the value at the two ends.
    line->addWidget(OnlineKit::text(page, shown, 16, c.text, QStringLiteral("RankName")), 1);
    line->addWidget(OnlineKit::tag(page, value, 16, c.amber, QStringLiteral("RankValue"), true));
    inner->addLayout(line);
    return card;
}

void LeaderboardScreen::_go_back() {
    OnlineKit::click();
    OnlineKit::go_back();
}
