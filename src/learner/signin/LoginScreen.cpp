/*
 * Shows the sign-in form and takes the learner from an account to a name, a year and a stream,
 * then into the main menu. The constructor builds the fixed form; ready() fills it, adds the
 * sign-in buttons and the level notice, and sets the gate. Sign-in reports come back through slots
 * that end in _update_gate(), which opens the fields and then applies the account's lock. Start
 * runs the checks in order, asks the level lock for a verdict, stores the identity and commits
 * before _enter_app() navigates. Services are looked up at each use and may be null.
 */
#include "learner/signin/LoginScreen.h"

#include "learner/progress/Curriculum.h"
#include "shell/SchoolLevelAvailability.h"
#include "look/StudyUiMetrics.h"
#include "engine/Containers.h"
#include "engine/Dialogs.h"
#include "engine/FrameClock.h"
#include "engine/Glow.h"
#include "engine/Node.h"
#include "engine/JsonVariant.h"
#include "engine/MetaCall.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "shell/BackButtonManager.h"
#include "learner/signin/FacebookAuthManager.h"
#include "learner/signin/GoogleAuthManager.h"
#include "learner/signin/LevelLockManager.h"
#include "look/MeasuredLabel.h"
#include "look/Palette.h"
#include "learner/progress/PlayerProfileManager.h"
#include "look/RTLOptionButton.h"
#include "look/kit/KitButton.h"
#include "learner/signin/PremiumLoginLayout.h"
#include "look/kit/PremiumUI.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>
#include <utility>

using nlohmann::json;

// The first text is the code passed to the profile, the lock and the curriculum; the second is
// only shown. The order here is the order in the list.
const QList<LoginScreen::Year> LoginScreen::YEARS{
    {QStringLiteral("1AM"), QStringLiteral("الأولى متوسط — قريبًا")},
    {QStringLiteral("2AM"), QStringLiteral("الثانية متوسط — قريبًا")},
    {QStringLiteral("3AM"), QStringLiteral("الثالثة متوسط — قريبًا")},
    {QStringLiteral("4AM"), QStringLiteral("الرابعة متوسط (BEM)")},
    {QStringLiteral("1AS"), QStringLiteral("السنة الأولى ثانوي")},
    {QStringLiteral("2AS"), QStringLiteral("السنة الثانية ثانوي")},
    {QStringLiteral("3AS"), QStringLiteral("السنة الثالثة ثانوي (BAC)")},
};

namespace {
const QString COMMON_CORE = QStringLiteral("common_core");

// The adaptive skill catalog, from the skill library's service (this folder does not include the
// adaptive one); without the service, an empty catalog.
json adaptive_catalog() {
    QObject* library = Services::find(QStringLiteral("AdaptiveSkillLibrary"));
    if (!library) return json::object();
    const QVariant catalog = MetaCall::value(library, "catalog", {});
    // Parsed with exceptions off: bad text yields a discarded value, which is no object, so the
    // next line turns it into an empty catalog.
    const json doc = json::parse(JsonVariant::from_variant(catalog).dump(), nullptr, false);
    return doc.is_object() ? doc : json::object();
}

PlayerProfileManager* profile() { return Services::get<PlayerProfileManager>(QStringLiteral("Profile")); }
Curriculum* curriculum() { return Services::get<Curriculum>(QStringLiteral("Curriculum")); }
GoogleAuthManager* google() { return Services::get<GoogleAuthManager>(QStringLiteral("GoogleAuth")); }
FacebookAuthManager* facebook() { return Services::get<FacebookAuthManager>(QStringLiteral("FacebookAuth")); }
LevelLockManager* level_lock() { return Services::get<LevelLockManager>(QStringLiteral("LevelLock")); }

QLabel* make_label(const QString& name, const QString& text, int font_size, QWidget* parent) {
    auto* label = new MeasuredLabel(text, parent);  // the form's layouts ask its size many times
    label->setTextFormat(Qt::PlainText);  // names and server messages are never markup
    label->setObjectName(name);
    label->setWordWrap(true);
    Themes::set_font_size_override(label, QStringLiteral("font_size"), font_size);
    return label;
}

void set_text_color(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

const QString SYMBOLS_FAMILY = QStringLiteral("Noto Sans Symbols2");

// True when the text is empty or nothing but white space; text that merely contains a space gives
// false.
bool has_blank(const QString& s) { return s.trimmed().isEmpty(); }
}  // namespace

// Only the fixed form exists after this; the sign-in buttons, the gate and the level notice come
// in ready().
LoginScreen::LoginScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("LoginScreen"));
    setLayoutDirection(Qt::RightToLeft);
    build_layout();
    _layout = new PremiumLoginLayout(this);
    _layout->setObjectName(QStringLiteral("PremiumLoginLayout"));
}

// The layout's own nodes, with their texts; the screen's logic adds its controls to them.
void LoginScreen::build_layout() {
    auto* scroll = _scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("LoginScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area must not size the panel, because _fit_panel() does so from the view's width
    // and the content's height.
    scroll->setWidgetResizable(false);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    // Set while the scroll area is empty, which costs no repolish.
    scroll->setStyleSheet(PremiumLoginLayout::scroll_sheet(StudyUiMetrics::scale_for(this)));
    // Lets eventFilter() refit the panel when the view changes size.
    scroll->viewport()->installEventFilter(this);

    auto* panel = new PanelContainer;
    panel->setObjectName(QStringLiteral("CenterPanel"));
    // A LayoutRequest on the panel means its content changed, which makes eventFilter() work out
    // its height again.
    panel->installEventFilter(this);
    auto* margin = new MarginContainer(panel);
    margin->setObjectName(QStringLiteral("Margin"));
    panel->add(margin);
    _box = new QWidget(margin);
    _box->setObjectName(QStringLiteral("VBox"));
    margin->add(_box);
    _form = new QVBoxLayout(_box);
    _form->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(panel);

    auto* brand = new QWidget(_box);
    brand->setObjectName(QStringLiteral("BrandRow"));
    _form->addWidget(brand);

    _title = make_label(QStringLiteral("TitleLabel"), QStringLiteral("Qalamiro Mobile"), 44, _box);
    _title->setAlignment(Qt::AlignCenter);
    QFont bold = _title->font();
    bold.setBold(true);
    _title->setFont(bold);
    // The title fits its width by its font size, so its text never widens the form.
    _title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The title's own resize is watched because its width, not the screen's, decides the font size
    // once it is laid out.
    _title->installEventFilter(this);
    _form->addWidget(_title);

    _subtitle = make_label(QStringLiteral("SubtitleLabel"),
                           QStringLiteral("الرياضيات بالعربية، خطوة بخطوة، من المتوسط إلى البكالوريا."), 16, _box);
    _subtitle->setAlignment(Qt::AlignCenter);
    _form->addWidget(_subtitle);

    _form->addWidget(make_label(QStringLiteral("NameCaption"), QStringLiteral("اسمك"), 15, _box));
    _name = new QLineEdit(_box);
    _name->setObjectName(QStringLiteral("NameEdit"));
    _name->setPlaceholderText(QStringLiteral("اكتب اسمك هنا"));
    _name->setMaxLength(NAME_MAX_LENGTH);
    _form->addWidget(_name);

    _form->addWidget(make_label(QStringLiteral("YearCaption"), QStringLiteral("المستوى الدراسي"), 15, _box));
    _year = new QComboBox(_box);
    _year->setObjectName(QStringLiteral("YearOption"));
    _form->addWidget(_year);

    _stream_caption = make_label(QStringLiteral("StreamLabel"), QStringLiteral("الشعبة"), 15, _box);
    _form->addWidget(_stream_caption);
    _stream = new QComboBox(_box);
    _stream->setObjectName(QStringLiteral("StreamOption"));
    _form->addWidget(_stream);

    _form->addSpacing(6);
    _start = new KitButton(QStringLiteral("ابدأ التعلّم"), _box);
    _start->setObjectName(QStringLiteral("StartButton"));
    _form->addWidget(_start);

    _error = make_label(QStringLiteral("ErrorLabel"), QString(), 14, _box);
    _error->setAlignment(Qt::AlignCenter);
    set_text_color(_error, Palette::C_ERROR);
    _error->hide();
    _form->addWidget(_error);
}

// Fills and connects the form built in the constructor. The order matters: the year list is filled
// before its signal is connected, and _update_gate() comes last because it uses the gate label
// made in _setup_social_buttons().
void LoginScreen::ready() {
    // The layout node is a child: its start-up comes first, so its styling runs before the last fit.
    _layout->ready();
    _fit_brand_title();
    // After the layout node's styling, which runs at the end of this frame too: the frame that
    // first shows the screen shows it laid out.
    FrameClock::instance().call_deferred(this, [this] {
        _fit_brand_title();
        _settle_layout();
    });
    _populate_years();
    _setup_coming_soon_notice();
    RTLOptionButton::apply_rtl(_year);
    // Connected after the list is filled, so filling does not run the handler; it is called by
    // hand below instead.
    connect(_year, &QComboBox::currentIndexChanged, this, [this] { _apply_year_selection(); });
    connect(_start, &QPushButton::clicked, this, &LoginScreen::_on_start_pressed);
    // Set before any sign-in report, so a known learner's name is not replaced by a suggestion
    // from the account.
    if (auto* p = profile(); p && p->has_profile()) _name->setText(p->student_name());
    _apply_year_selection();
    _setup_social_buttons();
    // Goes in right below the subtitle after the buttons did, so the notice ends up above the gate
    // label and the buttons.
    _setup_level_notice();
    _update_gate();
}

int LoginScreen::fitted_title_size(const QFont& font, const QString& text, int available_width) {
    // The largest size from 44 down to 24 at which the text fits. Each size asked costs a font
    // engine, so the width at 44 gives a proportional guess that one or two more measurements
    // settle; the answer is kept per font, text and width, as a resize asks again and again.
    static QHash<QString, int> fitted;
    // Null characters separate the parts, so two different combinations do not run together into
    // one key.
    const QString key = font.key() + QChar(0) + text + QChar(0) + QString::number(available_width);
    if (const auto known = fitted.constFind(key); known != fitted.constEnd()) return *known;
    QFont f = font;
    auto width_at = [&](int s) {
        f.setPixelSize(s);
        return QFontMetrics(f).horizontalAdvance(text);
    };
    auto too_wide = [&](int s) { return width_at(s) > available_width; };
    const int widest = width_at(44);
    int size = 44;
    if (widest > available_width) {
        // If the text is 440 wide at size 44 and 300 is available, the guess is 44 * 300 / 440 =
        // 30. The loops then step down while it is too wide, or up while the next size still fits.
        // At 24 the text is accepted even if it is too wide.
        size = std::clamp(int(44.0 * available_width / std::max(1, widest)), 24, 44);
        while (size > 24 && too_wide(size)) --size;
        while (size < 44 && !too_wide(size + 1)) ++size;
    }
    // Bounds the memory used: past 256 answers the table is emptied and fills again.
    if (fitted.size() > 256) fitted.clear();
    fitted.insert(key, size);
    return size;
}

void LoginScreen::_fit_brand_title() {
    // Before the title is laid out its width means nothing, so the screen's width less 100 stands
    // in: a screen 360 wide gives 260. Neither way goes below 120.
    const bool laid_out = _title->isVisible() && _title->width() > 0;
    const int available = laid_out ? std::max(120, _title->width() - 4) : std::max(120, width() - 100);
    const int size = fitted_title_size(_title->font(), _title->text(), available);
    // Setting the font can resize the title and bring control back here through eventFilter();
    // leaving when the size already fits ends that circle.
    if (_title->font().pixelSize() == size) return;
    QFont f = _title->font();
    f.setPixelSize(size);
    _title->setFont(f);
}

void LoginScreen::_populate_years() {
    _year->clear();
    auto* model = qobject_cast<QStandardItemModel*>(_year->model());
    for (const Year& y : YEARS) {
        _year->addItem(y.label, y.value);
        if (SchoolLevelAvailability::is_coming_soon(y.value)) {
            const int i = _year->count() - 1;
            // Keeps the learner from picking the year, but code can still select it, for instance
            // from a saved profile. That is why _on_start_pressed() checks the year again.
            if (model) model->item(i)->setEnabled(false);
            _year->setItemData(i, COMING_SOON_TOOLTIP, Qt::ToolTipRole);
        }
    }
    _year->setPlaceholderText(PICK_YEAR);
    auto* p = profile();
    // With no profile, or an unknown year, the index is -1 and the combo shows its placeholder.
    const int match = p && p->has_profile() ? _year->findData(p->selected_year()) : -1;
    _year->setCurrentIndex(match);
}

void LoginScreen::_setup_coming_soon_notice() {
    QWidget* container = _year->parentWidget();
    // Makes a second call harmless: the notice is looked for by name among the direct children.
    if (container->findChild<QLabel*>(QStringLiteral("ComingSoonLevelsNotice"), Qt::FindDirectChildrenOnly)) return;
    auto* notice = make_label(QStringLiteral("ComingSoonLevelsNotice"), SchoolLevelAvailability::NOTICE, 14, container);
    notice->setLayoutDirection(Qt::RightToLeft);
    // In a right-to-left widget Qt mirrors AlignRight to the left; AlignAbsolute keeps the text on
    // the right.
    notice->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    auto* box = qobject_cast<QBoxLayout*>(container->layout());
    if (box) box->insertWidget(box->indexOf(_year) + 1, notice);
}

// Rebuilds the stream list for the chosen year. Runs on each change of the year combo, and
// directly from ready() and _force_locked_selection().
void LoginScreen::_apply_year_selection() {
    Curriculum* c = curriculum();
    if (!c) return;
    const QString year = _year->currentIndex() >= 0 ? _year->currentData().toString() : QString();
    // With no year chosen there is nothing to offer, so the stream and its caption are hidden and
    // the old list is left alone.
    if (year.isEmpty()) {
        _stream->hide();
        _stream_caption->hide();
        return;
    }
    _stream_ids = c->filieres_for_year(year);
    {
        // Clearing and refilling would otherwise send index changes for half-built states of the
        // list.
        const QSignalBlocker quiet(_stream);
        _stream->clear();
        for (const QString& id : _stream_ids) _stream->addItem(c->filiere_label(id), id);
    }
    RTLOptionButton::apply_rtl(_stream);
    const bool has_streams = !c->year_has_no_filiere(year);
    _stream->setVisible(has_streams);
    _stream_caption->setVisible(has_streams);
    auto* p = profile();
    const int match = p && p->has_profile() ? _stream->findData(p->stream()) : -1;
    // The profile's stream is selected when this year has it; otherwise the first one, or none if
    // the list is empty.
    _stream->setCurrentIndex(match >= 0 ? match : (_stream->count() > 0 ? 0 : -1));
}

// Position just below the subtitle, or the top of the form if the subtitle is not in the layout.
int LoginScreen::_insert_index_after_subtitle() const {
    const int at = _form->indexOf(_subtitle);
    return at >= 0 ? at + 1 : 0;
}

void LoginScreen::_setup_social_buttons() {
    // Counts up with each widget inserted, so they stand in the order they are created whether or
    // not the Facebook button is among them.
    int at = _insert_index_after_subtitle();
    _gate = make_label(QStringLiteral("GateLabel"), GATE_TEXT, 14, _box);
    _gate->setAlignment(Qt::AlignCenter);
    // The lock comes from Noto Sans Symbols2, the first installed font that has it: named here, it
    // is found at once rather than after fontconfig is asked about twenty other fonts at start-up.
    QFont gate_font = _gate->font();
    QStringList gate_families = gate_font.families();
    // The family is added at the end, so the text font keeps its priority and the symbols font
    // serves only for what it lacks.
    if (!gate_families.isEmpty() && !gate_families.contains(SYMBOLS_FAMILY)) {
        gate_families << SYMBOLS_FAMILY;
        gate_font.setFamilies(gate_families);
        _gate->setFont(gate_font);
    }
    _form->insertWidget(at++, _gate);

    GoogleAuthManager* g = google();
    auto* google_button = new KitButton(g && g->is_signed_in() ? GOOGLE_SIGNED : GOOGLE_SIGN_IN, _box);
    google_button->setObjectName(QStringLiteral("GoogleSignInButton"));
    google_button->set_autowrap(true);
    _google = google_button;
    _form->insertWidget(at++, _google);
    connect(_google, &QPushButton::clicked, this, [] {
        // A press while already signed in does nothing, so the button then serves as a status
        // label.
        if (GoogleAuthManager* auth = google(); auth && !auth->is_signed_in()) auth->sign_in();
    });
    if (g) {
        connect(g, &GoogleAuthManager::signed_in, this, &LoginScreen::_on_google_signed_in);
        connect(g, &GoogleAuthManager::sign_in_failed, this, &LoginScreen::_on_google_failed);
    }

    FacebookAuthManager* f = facebook();
    // The button exists only where Facebook sign-in is available, so _facebook can be null and its
    // handlers test for that.
    if (f && f->is_available()) {
        auto* facebook_button = new KitButton(f->is_signed_in() ? FACEBOOK_SIGNED : FACEBOOK_SIGN_IN, _box);
        facebook_button->setObjectName(QStringLiteral("FacebookSignInButton"));
        facebook_button->set_autowrap(true);
        _facebook = facebook_button;
        _form->insertWidget(at++, _facebook);
        connect(_facebook, &QPushButton::clicked, this, [] {
            if (FacebookAuthManager* auth = facebook()) auth->sign_in();
        });
    }
    // Connected even without a button, since a report still has to refresh the gate and suggest a
    // name.
    if (f) {
        connect(f, &FacebookAuthManager::signed_in, this, &LoginScreen::_on_facebook_signed_in);
        connect(f, &FacebookAuthManager::sign_in_failed, this, &LoginScreen::_on_facebook_failed);
    }

    auto* sep = new QFrame(_box);
    sep->setObjectName(QStringLiteral("SocialSep"));
    sep->setFrameShape(QFrame::HLine);
    sep->setFixedHeight(1);
    sep->setStyleSheet(QStringLiteral("QFrame#SocialSep { border: none; background: %1; }")
                           .arg(StyleBox::css_color(PremiumUI::border())));
    _form->insertWidget(at, sep);
}

void LoginScreen::_setup_level_notice() {
    LevelLockManager* lock = level_lock();
    // Builds the notice at most once, and not at all when the lock service is absent or switched
    // off.
    if (_notice || !lock || !lock->is_active()) return;
    auto* panel = new PanelContainer(_box);
    panel->setObjectName(QStringLiteral("LevelNotice"));
    // One look in both modes: the warning colours read on their own dark amber.
    StyleBox look;
    look.bg_color = QColor::fromRgbF(0.16f, 0.11f, 0.02f, 0.92f);
    look.border_color = QColor::fromRgbF(1.0f, 0.72f, 0.12f);
    look.set_border_width_all(2);
    look.set_corner_radius_all(12);
    look.content_margin[StyleBox::Left] = look.content_margin[StyleBox::Right] = 14;
    look.content_margin[StyleBox::Top] = look.content_margin[StyleBox::Bottom] = 12;
    Themes::set_stylebox_override(panel, QStringLiteral("panel"), look);
    panel->refresh_style();

    auto* body = new QWidget(panel);
    panel->add(body);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const QColor text = QColor::fromRgbF(0.96f, 0.96f, 0.96f);

    _notice_title = make_label(QStringLiteral("LevelNoticeTitle"), QString(), 20, body);
    _notice_title->setAlignment(Qt::AlignCenter);
    set_text_color(_notice_title, QColor::fromRgbF(1.0f, 0.82f, 0.25f));
    column->addWidget(_notice_title);

    _notice_summary = make_label(QStringLiteral("LevelNoticeSummary"), QString(), 15, body);
    _notice_summary->setLayoutDirection(Qt::RightToLeft);
    _notice_summary->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    set_text_color(_notice_summary, text);
    column->addWidget(_notice_summary);

    auto* details = new KitButton(DETAILS_SHOW, body);
    details->setObjectName(QStringLiteral("LevelNoticeDetails"));
    details->setAccessibleName(QStringLiteral("اقرأ تفاصيل شروط اختيار المستوى"));
    details->set_autowrap(true);
    // A quiet link-like button in the notice's own colours.
    StyleBox quiet;
    quiet.bg_color = QColor::fromRgbF(1.0f, 0.72f, 0.12f, 0.14f);
    quiet.border_color = QColor::fromRgbF(1.0f, 0.72f, 0.12f, 0.55f);
    quiet.set_border_width_all(1);
    quiet.set_corner_radius_all(10);
    quiet.content_margin[StyleBox::Left] = quiet.content_margin[StyleBox::Right] = 12;
    quiet.content_margin[StyleBox::Top] = quiet.content_margin[StyleBox::Bottom] = 6;
    // Copied after the margins and borders are set, so the two looks differ in background alone
    // and the button does not shift under the pointer.
    StyleBox quiet_hover = quiet;
    quiet_hover.bg_color = QColor::fromRgbF(1.0f, 0.72f, 0.12f, 0.26f);
    for (const char* state : {"normal", "disabled", "focus"})
        Themes::set_stylebox_override(details, QString::fromLatin1(state), quiet);
    for (const char* state : {"hover", "pressed"})
        Themes::set_stylebox_override(details, QString::fromLatin1(state), quiet_hover);
    for (const char* name : {"font_color", "font_hover_color", "font_pressed_color", "font_focus_color"})
        Themes::set_color_override(details, QString::fromLatin1(name), QColor::fromRgbF(1.0f, 0.82f, 0.25f));
    _notice_details = details;
    column->addWidget(_notice_details);

    _notice_full = make_label(QStringLiteral("LevelNoticeFullText"), QString(), 15, body);
    _notice_full->setLayoutDirection(Qt::RightToLeft);
    _notice_full->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    set_text_color(_notice_full, text);
    _notice_full->hide();
    column->addWidget(_notice_full);

    connect(_notice_details, &QPushButton::clicked, this, [this] {
        // Asks whether the text itself was hidden, not whether it is visible, which would also be
        // false while a parent is not shown.
        const bool show = _notice_full->isHidden();
        _notice_full->setVisible(show);
        _notice_details->setText(show ? DETAILS_HIDE : DETAILS_SHOW);
    });

    // Set before _update_notice_text(), which returns at once while _notice is null.
    _notice = panel;
    if (_form->indexOf(_subtitle) >= 0) _form->insertWidget(_insert_index_after_subtitle(), _notice);
    else _form->addWidget(_notice);
    _update_notice_text();
}

void LoginScreen::_update_notice_text() {
    LevelLockManager* lock = level_lock();
    if (!_notice || !lock) return;
    const QVariantMap notice = lock->ui_notice();
    const QString body = notice.value(QStringLiteral("body")).toString();
    _notice_full->setText(body);
    // Without a lock the summary is a short fixed text and the service's full terms sit behind the
    // details button. With a lock the service's text is short enough to be the summary as well.
    if (!lock->has_lock()) {
        _notice_title->setText(NO_LOCK_TITLE);
        _notice_summary->setText(NO_LOCK_SUMMARY);
    } else {
        _notice_title->setText(notice.value(QStringLiteral("title")).toString());
        _notice_summary->setText(body);
    }
}

// Either service is enough. Both are asked afresh each time, so the answer follows the present
// state of the sessions.
bool LoginScreen::_signed_in() const {
    GoogleAuthManager* g = google();
    FacebookAuthManager* f = facebook();
    return (g && g->is_signed_in()) || (f && f->is_signed_in());
}

// Opens or closes the form according to the sign-in state. Run again after each sign-in report, so
// it has to give the right state from any earlier one.
void LoginScreen::_update_gate() {
    const bool open = _signed_in();
    _name->setReadOnly(!open);
    _year->setEnabled(open);
    _stream->setEnabled(open);
    _start->setEnabled(open);
    _gate->setVisible(!open);
    // Must follow the lines that enable the combos: a lock that allows no change disables them
    // again.
    if (open) _apply_lock_ui();
}

// Shows the account's lock in the form: the notice first, then the locked choice, then the combos
// disabled if no change is allowed. Start stays enabled, as the learner may still enter with the
// locked level.
void LoginScreen::_apply_lock_ui() {
    LevelLockManager* lock = level_lock();
    if (!lock || !_signed_in()) return;
    _update_notice_text();
    if (lock->has_lock()) _force_locked_selection();
    if (!lock->can_change_now().value(QStringLiteral("changeable")).toBool()) {
        _year->setEnabled(false);
        _stream->setEnabled(false);
    }
}

void LoginScreen::_force_locked_selection() {
    LevelLockManager* lock = level_lock();
    if (!lock) return;
    const int year = _year->findData(lock->locked_year());
    if (year >= 0) _year->setCurrentIndex(year);
    // Called directly because setting the year to the index it already has sends no signal. It
    // also selects a stream from the profile, so the locked stream has to be chosen after it.
    _apply_year_selection();
    const int stream = _stream->findData(lock->locked_stream());
    if (stream >= 0) _stream->setCurrentIndex(stream);
}

// Fills an empty name field only; a name typed by the learner or loaded from the profile is left
// alone.
void LoginScreen::_suggest_name(const QString& suggestion) {
    if (!has_blank(_name->text())) return;
    if (!has_blank(suggestion)) _name->setText(suggestion.trimmed());
}

void LoginScreen::_on_google_signed_in() {
    _google->setText(GOOGLE_SIGNED);
    // Suggests the part of the e-mail before the @ sign.
    if (GoogleAuthManager* g = google()) _suggest_name(g->email().section(QLatin1Char('@'), 0, 0));
    _update_gate();
}

void LoginScreen::_on_google_failed(const QString& message) {
    _google->setText(GOOGLE_FAILED);
    _gate->setText(has_blank(message) ? SIGN_IN_FAILED_DEFAULT : message);
    set_text_color(_gate, QColor::fromRgbF(1.0f, 0.4f, 0.4f));
    _gate->show();
    qCritical("%s", qPrintable(QStringLiteral("[GoogleSignIn] فشل: ") + message));
    // Comes after the message is shown: the gate stays up while nobody is signed in and is hidden
    // again if the other service holds a session.
    _update_gate();
}

void LoginScreen::_on_facebook_signed_in() {
    if (_facebook) _facebook->setText(FACEBOOK_SIGNED);
    if (FacebookAuthManager* f = facebook()) {
        QString suggestion = f->display_name();
        // The display name comes first; the start of the e-mail is used only when the name is
        // blank.
        if (has_blank(suggestion) && !f->email().isEmpty()) suggestion = f->email().section(QLatin1Char('@'), 0, 0);
        _suggest_name(suggestion);
    }
    _update_gate();
}

void LoginScreen::_on_facebook_failed() {
    if (_facebook) _facebook->setText(FACEBOOK_FAILED);
    _update_gate();
}

// Goes through the checks from sign-in to stream and stops at the first that fails, with nothing
// stored. After that the lock's verdict decides whether to refuse, ask for confirmation, or store
// and enter.
void LoginScreen::_on_start_pressed() {
    _error->hide();
    // The session can have ended since the gate was last set, so it is asked again and the gate
    // redrawn.
    if (!_signed_in()) {
        _update_gate();
        return;
    }
    const QString name = _name->text().trimmed();
    if (name.isEmpty()) {
        _name->setPlaceholderText(ENTER_NAME);
        return;
    }
    if (_year->currentIndex() < 0) {
        _year->setPlaceholderText(PICK_YEAR_FIRST);
        return;
    }
    const QString year = _year->currentData().toString();
    // A saved profile or a lock can select a year that the list does not let the learner pick.
    if (SchoolLevelAvailability::is_coming_soon(year)) {
        _show_coming_soon_year_dialog(year);
        return;
    }
    // Stays common_core for a year without streams, whatever the hidden stream combo holds.
    QString stream = COMMON_CORE;
    if (Curriculum* c = curriculum(); c && !c->year_has_no_filiere(year) && _stream->count() > 0)
        stream = _stream->itemData(std::max(0, _stream->currentIndex())).toString();
    if (_is_coming_soon_stream(year, stream)) {
        _show_coming_soon_dialog(stream);
        return;
    }
    PlayerProfileManager* p = profile();
    if (LevelLockManager* lock = level_lock()) {
        const QVariantMap verdict = lock->evaluate(year, stream);
        const QString mode = verdict.value(QStringLiteral("mode")).toString();
        if (!verdict.value(QStringLiteral("allowed")).toBool()) {
            _show_lock_dialog(verdict.value(QStringLiteral("message")).toString());
            // Puts the combos back on the locked year and stream, so the form no longer shows the
            // refused choice.
            _force_locked_selection();
            return;
        }
        // Nothing is stored yet: the confirmation dialog does it when accepted, and cancelling
        // leaves the account without a lock.
        if (mode == QLatin1String("first")) {
            _confirm_first_choice(name, year, stream);
            return;
        }
        if (p) p->set_identity(name, year, stream);
        lock->commit(year, stream, mode);
        // The correction is already stored here; the app opens when the learner accepts the
        // message. After a cancel, pressing Start again gets the mode same and enters directly.
        if (mode == QLatin1String("correction")) {
            _show_lock_dialog(CORRECTION_DONE, true);
            return;
        }
    } else if (p) {
        // Without a lock service the choice is stored with no verdict and no confirmation.
        p->set_identity(name, year, stream);
    }
    _enter_app();
}

// Only the two named streams depend on the catalog; any other counts as having content. For those
// two, an empty or malformed catalog means no content, so they are shown as coming soon.
bool LoginScreen::stream_has_content(const json& catalog, const QString& year, const QString& stream) {
    if (stream != QLatin1String("lettres_philo") && stream != QLatin1String("economy_management")) return true;
    if (!catalog.is_object()) return false;
    const auto entries = catalog.find("entries");
    if (entries == catalog.end() || !entries->is_array()) return false;
    const std::string level = year.toStdString(), wanted = stream.toStdString();
    auto text = [](const json& o, const char* key) {
        const auto it = o.find(key);
        return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    for (const json& entry : *entries) {
        if (!entry.is_object()) continue;
        const auto contexts = entry.find("contexts");
        if (contexts == entry.end() || !contexts->is_array()) continue;
        // Level and stream must match within one context. An entry with one context for the right
        // year and another for the right stream does not count.
        for (const json& context : *contexts)
            if (context.is_object() && text(context, "level") == level && text(context, "stream") == wanted) return true;
    }
    return false;
}

bool LoginScreen::_is_coming_soon_stream(const QString& year, const QString& stream) const {
    return !stream_has_content(adaptive_catalog(), year, stream);
}

QString LoginScreen::_combo_label(const QString& year, const QString& stream) const {
    Curriculum* c = curriculum();
    if (!c) return year;
    QString label = c->year_label(year);
    // The stream is named only where the year has streams and one other than the common core was
    // chosen.
    if (!c->year_has_no_filiere(year) && !stream.isEmpty() && stream != COMMON_CORE)
        label += QStringLiteral(" — ") + c->filiere_label(stream);
    return label;
}

QString LoginScreen::_year_label(const QString& year) const {
    Curriculum* c = curriculum();
    return c ? c->year_label(year) : year;
}

QString LoginScreen::_stream_label(const QString& stream) const {
    Curriculum* c = curriculum();
    return c ? c->filiere_label(stream) : stream;
}

// Asks before the first lock is made. The name, year and stream are copied into the handler, so
// what is stored is what the dialog showed, even if the form changes meanwhile.
void LoginScreen::_confirm_first_choice(const QString& name, const QString& year, const QString& stream) {
    auto* dialog = new ConfirmationDialog(this);
    dialog->setObjectName(QStringLiteral("FirstChoiceDialog"));
    dialog->set_title(QStringLiteral("تأكيد المستوى والشعبة"));
    dialog->set_text(QStringLiteral("⚠\uFE0F أنت على وشك اختيار:\n%1\n\nلن تتمكّن من تغييره لاحقاً (إلا بتصحيح واحد خلال 12 "
                                    "ساعة، أو في شهر جوان).\nهل أنت متأكّد؟")
                         .arg(_combo_label(year, stream)));
    dialog->set_ok_text(QStringLiteral("✅ نعم، أنا متأكّد"));
    dialog->set_cancel_text(QStringLiteral("↩\uFE0F تراجع"));
    QPointer<ConfirmationDialog> guard(dialog);
    // Made for this choice only: gone at the end of the frame it was answered in.
    auto discard = [guard] {
        if (!guard) return;
        // The dialog lives until the end of the frame; without its name, a search by name cannot
        // find it in place of a new one.
        guard->setObjectName(QString());
        Node::queue_free(guard);
    };
    connect(dialog, &AcceptDialog::confirmed, this, [this, discard, name, year, stream] {
        discard();
        if (PlayerProfileManager* p = profile()) p->set_identity(name, year, stream);
        // The dialog is opened for the first mode alone, so the mode is fixed here instead of
        // being evaluated again.
        if (LevelLockManager* lock = level_lock()) lock->commit(year, stream, QStringLiteral("first"));
        _enter_app();
    });
    connect(dialog, &AcceptDialog::canceled, this, discard);
    _popup(dialog);
}

// Makes the dialog on first use and returns the same one afterwards, so name and title count only
// the first time. The guarded pointer in the slot turns null if the dialog is destroyed, and a new
// one is then made.
AcceptDialog* LoginScreen::_message_dialog(QPointer<AcceptDialog>& slot, const QString& name, const QString& title) {
    if (!slot) {
        slot = new AcceptDialog(this);
        slot->setObjectName(name);
        slot->set_title(title);
        slot->set_ok_text(QStringLiteral("حسناً"));
    }
    return slot;
}

void LoginScreen::_popup(AcceptDialog* dialog) {
    // These dialogs are reused, so one that already carries the mark is not scaled a second time.
    if (_layout->applied() && !dialog->property(StudyUiMetrics::MARK).isValid()) {
        if (auto* title = dialog->findChild<QLabel*>(QStringLiteral("title")))
            Themes::set_font_size_override(title, QStringLiteral("font_size"), 20);
        StudyUiMetrics::apply_legacy_tree(dialog, _layout->unit());
    }
    // With a unit of 1 and a screen 400 wide this gives min(440, 368) = 368. On a very narrow
    // screen the floor of 200 applies.
    const int w = std::min(int(440 * _layout->unit()), std::max(200, width() - 32));
    QLayout* column = dialog->panel()->layout();
    // The text was set just before; activating the layout makes the height below count it.
    column->activate();
    // The text wraps, so the height depends on the width chosen above.
    const int h = column->hasHeightForWidth() ? column->totalHeightForWidth(w) : column->sizeHint().height();
    dialog->popup_centered(QSize(w, std::max(h, column->minimumSize().height())));
}

void LoginScreen::_show_lock_dialog(const QString& text, bool enters_app) {
    AcceptDialog* dialog = _message_dialog(_lock_dialog, QStringLiteral("LockDialog"), QStringLiteral("تنبيه المستوى"));
    // The dialog is reused, so its handlers are connected once; a second connection would run them
    // twice for one press.
    if (!dialog->property("_login_bound").toBool()) {
        dialog->setProperty("_login_bound", true);
        connect(dialog, &AcceptDialog::confirmed, this, [this] {
            // Reads the flag and clears it in one step, so a later message in the same dialog does
            // not enter the app by mistake.
            const bool enter = std::exchange(_lock_ok_enters_app, false);
            if (enter) _enter_app();
        });
        connect(dialog, &AcceptDialog::canceled, this, [this] { _lock_ok_enters_app = false; });
    }
    // Set on each showing, as the same dialog serves both refusals, which stay here, and the
    // finished correction, which goes on.
    _lock_ok_enters_app = enters_app;
    dialog->set_text(text);
    _popup(dialog);
}

void LoginScreen::_show_coming_soon_year_dialog(const QString& year) {
    AcceptDialog* dialog =
        _message_dialog(_coming_soon_year_dialog, QStringLiteral("ComingSoonYearDialog"), QStringLiteral("قريبًا"));
    dialog->set_text(QStringLiteral("مستوى «%1» — قريبًا.\n\nهذا المستوى غير متاح مؤقتًا. محتواه وتقدّمك السابق محفوظان، "
                                    "ولم يتغير مستوى حسابك.")
                         .arg(_year_label(year)));
    _popup(dialog);
}

void LoginScreen::_show_coming_soon_dialog(const QString& stream) {
    AcceptDialog* dialog = _message_dialog(_coming_soon_dialog, QStringLiteral("ComingSoonDialog"), QStringLiteral("قريبًا"));
    dialog->set_text(QStringLiteral("🔒 شعبة «%1» غير متوفّرة حالياً.\n\nسنُضيفها قريباً إن شاء الله.\nيرجى اختيار شعبة أخرى "
                                    "للمتابعة الآن.")
                         .arg(_stream_label(stream)));
    _popup(dialog);
}

// The last step for a choice already stored. The profile's year is checked once more, and the
// login is registered before navigation is asked.
void LoginScreen::_enter_app() {
    PlayerProfileManager* p = profile();
    if (p && SchoolLevelAvailability::is_coming_soon(p->selected_year())) {
        _show_coming_soon_year_dialog(p->selected_year());
        return;
    }
    if (p) p->register_login();
    // The animated change is the transition service's; asking navigation directly gives the status,
    // so a refused change shows here instead of leaving the learner waiting.
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    // Without the navigation service the status is NotConfigured, which leads to the same message
    // as a refused change.
    const NavStatus status = nav ? nav->change_scene(MAIN_MENU, true) : NavStatus::NotConfigured;
    // Busy: a change is already under way (a second press during the fade); nothing to tell.
    if (status != NavStatus::Success && status != NavStatus::Busy) {
        _error->setText(HOME_UNAVAILABLE);
        _error->show();
    }
}

void LoginScreen::resizeEvent(QResizeEvent* e) {
    Screen::resizeEvent(e);
    // Earlier resizes are skipped; ready() does the first fits itself.
    if (has_entered()) _fit_brand_title();
}

bool LoginScreen::eventFilter(QObject* watched, QEvent* e) {
    if (watched == _title && e->type() == QEvent::Resize) {
        _fit_brand_title();
    } else if ((watched == _scroll->viewport() && e->type() == QEvent::Resize) ||
               (watched == _scroll->widget() && e->type() == QEvent::LayoutRequest)) {
        _fit_panel();
    }
    // The event is passed on in each case, so the watched widgets still handle their own resizes
    // and layout requests.
    return Screen::eventFilter(watched, e);
}

void LoginScreen::_fit_panel() {
    // The panel is as wide as the view and as tall as its content, centred when shorter.
    QWidget* panel = _scroll->widget();
    const int w = _scroll->viewport()->width();
    QLayout* l = panel->layout();
    const int h = l && l->hasHeightForWidth() ? l->totalHeightForWidth(w) : panel->sizeHint().height();
    // Resizing only on a real difference keeps a layout request from causing another one without
    // end.
    if (panel->size() != QSize(w, h)) panel->resize(w, h);
}

void LoginScreen::_settle_layout() {
    // Qt settles nested layouts over several passes of its event loop, painting in between: a
    // half-laid-out form would flash. The passes run here instead, until the form holds still.
    QWidget* panel = _scroll->widget();
    // Controls the start-up put into layouts of the shown form are shown by Qt a pass later; they
    // are shown now, as Qt would (those hidden on purpose stay hidden).
    for (QWidget* w : findChildren<QWidget*>()) {
        QWidget* parent = w->parentWidget();
        // Skips widgets that were shown or hidden by an explicit call, and those whose parent is
        // not visible yet.
        if (!w->isHidden() || w->testAttribute(Qt::WA_WState_ExplicitShowHide) || !parent || !parent->isVisible()) continue;
        if (parent->layout() && parent->layout()->indexOf(w) >= 0) w->show();
    }
    // Delivers pending layout requests and refits until neither the panel nor the form box moves,
    // eight times at most. The first pass never ends the loop, since its requests may only set off
    // the next ones.
    for (int pass = 0; pass < 8; ++pass) {
        const QSize before = panel->size();
        const QRect box = _box->geometry();
        // A null receiver means the requests of all objects are delivered, not just those of one
        // widget.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        _fit_panel();
        if (pass > 0 && panel->size() == before && _box->geometry() == box) break;
    }
}

void LoginScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    // Without a palette service the screen paints itself in the light colours.
    const bool light = !palette || palette->is_light();
    p.fillRect(rect(), palette ? palette->background_color() : Palette::BG_LIGHT);
    // Two soft glows behind the form, in the app's blue and gold.
    p.setRenderHint(QPainter::Antialiasing);
    // The radius follows the longer side: a 360 by 800 screen gives 440, and 396 for the second
    // glow.
    const double r = std::max(width(), height()) * 0.55;
    paint_glow(p, rect(), QPointF(width() * 0.9, height() * 0.08), r, QColor(57, 72, 181, light ? 46 : 70));
    paint_glow(p, rect(), QPointF(width() * 0.1, height() * 0.95), r * 0.9, QColor(242, 183, 70, light ? 40 : 16));
}
