/*
 * Shows one lesson as a layer and swaps its pages in a single background column: the reader, then
 * the practice flow, then the practice result. open() loads the document that the button row, the
 * quiz hand-over and the topic matching read later. Each swap goes through _clear_background(),
 * which queues the old page for deletion instead of deleting it, because that page is often the
 * sender of the running signal. Quiz and explainers are changes of scene, guarded by
 * _navigation_busy(); once _close() has run, the practice and navigation handlers do nothing.
 */
#include "lessons/LessonGate.h"

#include "engine/JsonFile.h"
#include "engine/MetaCall.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Theme.h"
#include "home/HubLinks.h"
#include "learner/progress/LearnerScope.h"
#include "learner/review/LessonManager.h"
#include "lessons/LessonQuizGame.h"
#include "lessons/LessonScreen.h"
#include "lessons/ModuleFlow.h"
#include "lessons/exercises/InputExercise.h"
#include "look/PageKit.h"
#include "look/Palette.h"
#include "look/StudyUiMetrics.h"
#include "look/kit/KitButton.h"
#include "look/kit/PremiumUI.h"
#include "shell/BackButtonManager.h"
#include "shell/SessionState.h"
#include "shell/SoundCues.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

#include <cmath>

using nlohmann::json;

namespace {

// A string comes back as it is and an integer as its digits, so a level of 3 gives "3". Anything
// else, such as 2.5, true or null, gives an empty string, the same as a missing key.
QString text_of(const json& object, const char* key) {
    if (!object.is_object()) return {};
    auto it = object.find(key);
    if (it == object.end()) return {};
    if (it->is_string()) return QString::fromStdString(it->get<std::string>());
    if (it->is_number_integer()) return QString::number(it->get<qint64>());
    return {};
}

// Returns a reference, either into `object`, which must then outlive its use, or to the static
// empty array, so a caller can loop over the result without a test.
const json& list_of(const json& object, const char* key) {
    static const json empty = json::array();
    if (!object.is_object()) return empty;
    auto it = object.find(key);
    return it != object.end() && it->is_array() ? *it : empty;
}

// The space is added even when the value is no string. It keeps neighbouring parts apart, so the
// end of one and the start of the next cannot join into a keyword that neither contains.
void append_part(QString& out, const json& value) {
    if (value.is_string()) out += QString::fromStdString(value.get<std::string>());
    out += QLatin1Char(' ');
}

// Out of its layout and out of sight at once, freed at the end of the frame: it may be the
// sender of what is running.
void remove_widget(QWidget* widget) {
    if (!widget) return;
    if (QWidget* parent = widget->parentWidget(); parent && parent->layout()) parent->layout()->removeWidget(widget);
    widget->hide();
    // Until it is freed the widget is still a child of its parent; without a name it cannot be
    // found by name in place of its successor.
    widget->setObjectName(QString());
    Node::queue_free(widget);
}

QColor rgba(double r, double g, double b, double a) { return QColor::fromRgbF(float(r), float(g), float(b), float(a)); }

// A full-size widget painted in one colour, alpha included.
QWidget* plain_background(QWidget* parent, const QColor& colour, const QString& name) {
    auto* fill = new QWidget(parent);
    fill->setObjectName(name);
    fill->setAttribute(Qt::WA_StyledBackground);
    // The #name selector keeps the colour on this widget; a bare rule would reach its children
    // too. The name must therefore be usable as a style sheet id.
    fill->setStyleSheet(QStringLiteral("#%1{background-color: rgba(%2,%3,%4,%5);}")
                            .arg(name)
                            .arg(colour.red())
                            .arg(colour.green())
                            .arg(colour.blue())
                            .arg(colour.alpha()));
    // This becomes the layout of `parent`, so call the function once for a parent that has none:
    // Qt refuses a second layout.
    auto* column = new QVBoxLayout(parent);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(fill);
    return fill;
}

// A full-width kit button at least 48 high whose text wraps by words, added to parent's column.
KitButton* wide_button(QWidget* parent, const QString& text, const QString& name, bool primary, double unit) {
    auto* button = new KitButton(text, parent);
    button->setObjectName(name);
    PremiumUI::button(button, unit, primary);
    button->set_autowrap(true);
    button->setMinimumHeight(int(std::round(48 * unit)));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    // Without a layout on the parent the button is still created as its child, but the caller has
    // to place it.
    if (parent->layout()) parent->layout()->addWidget(button);
    return button;
}

}  // namespace

// The order matters twice: topics matched by keyword come out in table order, and _lesson_topics()
// takes the first row to be graphical_discussion, so that row must stay in front. Keywords are
// searched as substrings, so a stem is enough to catch several forms of a word, and a very short
// one would match too much.
const LessonGate::TopicKeywords& LessonGate::TOPIC_KEYWORDS() {
    static const TopicKeywords table{
        {QStringLiteral("graphical_discussion"), {QStringLiteral("المناقشة البيانية"), QStringLiteral("مناقشة بيانية"), QStringLiteral("ناقش بيانيا")}},
        {QStringLiteral("pythagore"), {QStringLiteral("فيثاغور")}},
        {QStringLiteral("thales"), {QStringLiteral("طالس")}},
        {QStringLiteral("derivative"), {QStringLiteral("شتق"), QStringLiteral("مماس")}},
        {QStringLiteral("vectors"), {QStringLiteral("شعاع"), QStringLiteral("اشعة"), QStringLiteral("أشعة"), QStringLiteral("المتجهات")}},
        {QStringLiteral("sign"), {QStringLiteral("اشارة ثلاثي"), QStringLiteral("اشارة حدود")}},
        {QStringLiteral("identity"), {QStringLiteral("متطابق"), QStringLiteral("المتطابقات")}},
        {QStringLiteral("limits"), {QStringLiteral("نهاي"), QStringLiteral("مقارب")}},
        {QStringLiteral("integral"), {QStringLiteral("تكامل")}},
        {QStringLiteral("sequences"), {QStringLiteral("متتالي"), QStringLiteral("متتابع")}},
        {QStringLiteral("trig_circle"), {QStringLiteral("الدائرة المثلث")}},
        {QStringLiteral("exp_log"), {QStringLiteral("لوغاريتم"), QStringLiteral("الاسي"), QStringLiteral("الأسي"), QStringLiteral("اللوغاريتم")}},
        {QStringLiteral("stats"), {QStringLiteral("احصاء"), QStringLiteral("إحصاء"), QStringLiteral("المتوسط الحسابي"), QStringLiteral("احصائ")}},
        {QStringLiteral("affine"), {QStringLiteral("تآلفي"), QStringLiteral("التآلفية")}},
        {QStringLiteral("systems"), {QStringLiteral("جملة معادلت"), QStringLiteral("جمل معادلت"), QStringLiteral("نظام معادلت")}},
        {QStringLiteral("sets"), {QStringLiteral("مجموعات")}},
        {QStringLiteral("scalar_product"), {QStringLiteral("الجداء السلمي"), QStringLiteral("جداء سلمي")}},
        {QStringLiteral("homothety"), {QStringLiteral("تحاكي")}},
        {QStringLiteral("barycenter"), {QStringLiteral("مرجح")}},
        {QStringLiteral("complex"), {QStringLiteral("مركب"), QStringLiteral("عقدي"), QStringLiteral("العقدية")}},
        {QStringLiteral("probability"), {QStringLiteral("احتمال")}},
        {QStringLiteral("space_geo"), {QStringLiteral("الفضاء")}},
        {QStringLiteral("trig_right"), {QStringLiteral("النسب المثلث"), QStringLiteral("جيب التمام")}},
        {QStringLiteral("diff_squares"), {QStringLiteral("فرق مربع"), QStringLiteral("فرق المربع"), QStringLiteral("تعميل")}},
        {QStringLiteral("inscribed_angle"), {QStringLiteral("الزاوية المحيط"), QStringLiteral("محيطي")}},
        {QStringLiteral("central_symmetry"), {QStringLiteral("التماثل المركزي"), QStringLiteral("تماثل مركزي")}},
        {QStringLiteral("linear"), {QStringLiteral("الدالة الخطي")}},
        {QStringLiteral("second_degree"), {QStringLiteral("الدرجة الثاني"), QStringLiteral("الحدودية")}},
        {QStringLiteral("prob_tree"), {QStringLiteral("شجرة الاحتمال")}},
        {QStringLiteral("func_comp"), {QStringLiteral("ترابط"), QStringLiteral("تركيب الدوال"), QStringLiteral("تركيب دالت")}},
        {QStringLiteral("quadratic"), {QStringLiteral("الدرجة الثانية بمجهول"), QStringLiteral("المميز"), QStringLiteral("مميز")}},
        {QStringLiteral("oriented_angles"), {QStringLiteral("الزوايا الموجهة"), QStringLiteral("الزاوية الموجهة")}},
    };
    return table;
}

// The lesson data starts as an empty object, so the lookups have something to read before open()
// is called. The background gets its own column here, and every page is later added to it.
LessonGate::LessonGate(QWidget* parent) : Layer(LAYER, parent), _lesson_data(std::make_unique<json>(json::object())) {
    setObjectName(QStringLiteral("LessonGate"));
    setLayoutDirection(Qt::RightToLeft);
    _background = plain_background(this, _pick(rgba(0.07, 0.08, 0.12, 1.0), rgba(1.0, 0.996, 0.976, 1.0)),
                                   QStringLiteral("LessonBackground"));
    auto* column = new QVBoxLayout(_background);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
}

// Destroying the unique_ptr needs the complete json type, which is known in this file.
LessonGate::~LessonGate() = default;

// Null while another page, or none, is on the background, because _clear_background() resets the
// pointer at once.
LessonScreen* LessonGate::reader() const { return _reader.data(); }
ModuleFlow* LessonGate::flow() const { return _flow.data(); }

// Without a Palette service the light colour is used.
QColor LessonGate::_pick(const QColor& dark, const QColor& light) const {
    const auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    return palette ? palette->pick(dark, light) : light;
}

void LessonGate::showEvent(QShowEvent* e) {
    Layer::showEvent(e);
    // In the tree: the back key closes the gate once every layer above it is closed.
    if (_registered) return;
    // Qt sends a show event each time the gate is shown again; the flag keeps it from being
    // registered twice.
    _registered = true;
    // The callback holds a weak pointer, so it does nothing if it is called after the gate has
    // been destroyed.
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton")))
        nav->register_overlay(this, [self = QPointer<LessonGate>(this)] {
            if (self) self->_close();
        });
}

// Every failure, be it a refused name, an unreadable file, bad JSON or a root that is no object,
// ends in an empty object. Callers need no error path: the titles are then empty and the lists
// have no entries.
json LessonGate::_load_lesson_data(const QString& lesson_file) {
    const QString name = SessionState::safe_lesson_name(lesson_file);
    if (name.isEmpty()) return json::object();
    bool ok = false;
    const QByteArray text = Paths::read_packaged(QStringLiteral("lessons/%1.json").arg(name), &ok, LessonManager::MAX_LESSON_BYTES);
    json doc;
    if (!ok || !JsonFile::parse(text, doc, LessonManager::MAX_LESSON_BYTES) || !doc.is_object()) return json::object();
    return doc;
}

void LessonGate::open(const QString& lesson_file, const QString&, bool skip_confidence) {
    // The name becomes a path: anything but a base name is no lesson.
    _lesson_file = SessionState::safe_lesson_name(lesson_file);
    *_lesson_data = _load_lesson_data(_lesson_file);
    // The session is told only of a usable lesson name. It is looked up by name and asked for the
    // method first, so a session that is absent or lacks set_context is passed over.
    if (!_lesson_file.isEmpty()) {
        QObject* session = Services::find(QStringLiteral("SessionState"));
        if (session && MetaCall::has_method(session, "set_context"))
            MetaCall::call(session, "set_context",
                           {QVariantMap{{"type", QStringLiteral("lesson")},
                                        {"lesson_file", _lesson_file},
                                        {"title", text_of(*_lesson_data, "title")},
                                        {"level", text_of(*_lesson_data, "level")},
                                        {"module", text_of(*_lesson_data, "module")}}});
    }
    set_number(LAYER);
    // Opening again on the same gate replaces whatever page is there, a practice or a result
    // included.
    _clear_background();
    auto* reader = new LessonScreen(_background);
    _reader = reader;
    _background->layout()->addWidget(reader);
    reader->show();
    connect(reader, &LessonScreen::practice_requested, this, &LessonGate::_on_practice_requested, Qt::UniqueConnection);
    // The last argument has the opposite sense to the parameter: skipping the confidence question
    // means passing false.
    reader->show_lesson(_lesson_file, true, !skip_confidence);
    // Has to follow the loading of _lesson_data, which decides whether there is an explainer
    // button. The row lives inside the reader and goes with it, so each opening adds a new one.
    _add_button_row();
}

// Finds its place by object name: "Margin" directly under the reader, then "Root" at any depth
// below it, whose layout must be a box layout. If one of these is renamed or changed in the
// reader, the buttons are left out without a message.
void LessonGate::_add_button_row() {
    if (!_reader) return;
    QWidget* margin = _reader->findChild<QWidget*>(QStringLiteral("Margin"), Qt::FindDirectChildrenOnly);
    QWidget* root = margin ? margin->findChild<QWidget*>(QStringLiteral("Root")) : nullptr;
    auto* column = root ? qobject_cast<QBoxLayout*>(root->layout()) : nullptr;
    if (!column) return;
    const double unit = StudyUiMetrics::scale_for(this);
    auto* row = new QWidget(root);
    row->setObjectName(QStringLiteral("LessonButtons"));
    auto* buttons = new QVBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(int(std::round(8 * unit)));
    auto add = [&](const QString& text, const QString& name, bool primary, auto action) {
        KitButton* button = wide_button(row, text, name, primary, unit);
        // A press leaves the keyboard focus where it was in the reader.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QAbstractButton::clicked, this, action);
    };
    add(QUIZ_TEXT, QStringLiteral("LessonQuizButton"), true, [this] { _on_go_mcq(); });
    // Decided once, at the opening.
    if (ScreenRegistry::instance().exists(EXPLAINER_PATH) && !_lesson_topics().isEmpty())
        add(EXPLAINERS_TEXT, QStringLiteral("LessonExplainersButton"), false, [this] { _on_lesson_animations(); });
    // Second place in the column, after its first item. With 4 items the index is 1; in an empty
    // column it is 0.
    column->insertWidget(std::min(1, column->count()), row);
}

void LessonGate::_clear_background() {
    // Only direct children are taken, as deeper widgets go with their page. A child already queued
    // is skipped, so it is not queued a second time.
    for (QWidget* child : _background->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!Node::is_queued_for_deletion(child)) remove_widget(child);
    // The old pages exist until they are freed, so the pointers are cleared by hand; otherwise
    // reader() and flow() would still return a page that is on its way out.
    _reader = nullptr;
    _flow = nullptr;
    _result = nullptr;
}

// Reached from the back key and from the result page's button. The flag lets only the first call
// through, and it also stops the practice and navigation handlers while the gate waits to be
// freed.
void LessonGate::_close() {
    if (_closing) return;
    _closing = true;
    SoundCues::play_sfx(QStringLiteral("click"));
    QObject* session = Services::find(QStringLiteral("SessionState"));
    // The counterpart of set_context in open(), with the same test that the method exists.
    if (session && MetaCall::has_method(session, "clear")) MetaCall::call(session, "clear");
    hide();
    // Freed later rather than here, because the click that led to this call may come from a button
    // inside the gate.
    Node::queue_free(this);
}

// --- practice and its result -------------------------------------------------------------------

void LessonGate::_on_practice_requested(const QVariantMap& practice) {
    if (_closing) return;
    // The reader that sent this signal is still on the call stack; it is hidden and queued here,
    // not destroyed.
    _clear_background();
    auto* flow = new ModuleFlow(_background);
    _flow = flow;
    _background->layout()->addWidget(flow);
    flow->show();
    // Connected before the practice starts, so a flow that finishes during start_practice() is
    // still heard.
    connect(flow, &ModuleFlow::flow_finished, this, &LessonGate::_on_flow_finished);
    flow->start_practice(practice);
}

void LessonGate::_on_flow_finished(const QVariantMap& results) {
    if (_closing) return;
    // As with the reader, the flow is the sender here and outlives this call.
    _clear_background();
    const double unit = StudyUiMetrics::scale_for(this);
    // Sizes are scaled and rounded, 26 at a unit of 1.25 becoming 33. The floor of 1 is there
    // because a font refuses a pixel size of 0.
    auto px = [unit](int size) { return std::max(1, int(std::round(size * unit))); };
    // A missing entry reads as 0, and a total of 0 leads to the page without a score.
    const int total = results.value(QStringLiteral("total")).toInt();
    const int correct = results.value(QStringLiteral("correct")).toInt();
    const auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    const QColor text = palette ? palette->text_primary() : QColor(0x2D2D2D);

    auto* page = new QWidget(_background);
    page->setObjectName(QStringLiteral("PracticeResult"));
    page->setLayoutDirection(Qt::RightToLeft);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(px(28), px(28), px(28), px(28));
    column->setSpacing(px(16));
    // This stretch and the one at the end share the spare height equally, which centres the
    // content.
    column->addStretch(1);
    auto label = [&](const QString& line, const QString& name, int size) {
        auto* l = new QLabel(line, page);
        l->setObjectName(name);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        QFont font = QGuiApplication::font();  // the Arabic face with its maths fallback
        font.setPixelSize(px(size));
        l->setFont(font);
        PageKit::set_colour(l, text);
        column->addWidget(l);
    };
    // The title follows the total alone: 0 correct out of 5 still shows PRAISE, with the score
    // line below it.
    label(total > 0 ? PRAISE : NO_TYPED, QStringLiteral("ResultTitle"), 26);
    if (total > 0) label(SCORE.arg(correct).arg(total), QStringLiteral("ResultScore"), 20);
    else label(NO_TYPED_HINT, QStringLiteral("ResultHint"), 18);
    // The palette styles the button when there is one: apply_cta for the main action, apply_ghost
    // for the other. Otherwise PremiumUI does it, with the same flag choosing between the two
    // looks.
    auto button = [&](const QString& caption, const QString& name, bool cta, auto action) {
        auto* b = new KitButton(caption, page);
        b->setObjectName(name);
        if (palette && cta) palette->apply_cta(b);
        else if (palette) palette->apply_ghost(b);
        else PremiumUI::button(b, unit, cta);
        b->set_autowrap(true);
        b->setMinimumHeight(px(56));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
        connect(b, &QAbstractButton::clicked, this, action);
        column->addWidget(b);
    };
    button(QUIZ_TEXT, QStringLiteral("ResultMCQ"), true, [this] { _on_go_mcq(); });
    button(BACK_TEXT, QStringLiteral("ResultBack"), false, [this] { _close(); });
    column->addStretch(1);
    _result = page;
    _background->layout()->addWidget(page);
    page->show();
}

// --- quiz and explainers -----------------------------------------------------------------------

QStringList LessonGate::_module_quiz_files(const json& doc) {
    // Names from the document become paths, so only plain base names count.
    const QString level = SessionState::safe_lesson_name(text_of(doc, "level"));
    const QString module = SessionState::safe_lesson_name(text_of(doc, "module"));
    QStringList out;
    // With either part missing no deck name can be formed, so the list stays empty.
    if (level.isEmpty() || module.isEmpty()) return out;
    // Level "4AM" and module "2" give the candidates "4AM_MATH_2" and "ported/4AM_2". Each is kept
    // only if its file is packaged, so the result holds none, one or both, in this order.
    for (const QString& deck : {QStringLiteral("%1_MATH_%2").arg(level, module), QStringLiteral("ported/%1_%2").arg(level, module)})
        if (Paths::packaged_exists(QStringLiteral("flashcards/%1.json").arg(deck))) out << deck;
    return out;
}

// Also true when there is no navigation service. Callers rely on this: after a false result they
// use the service without testing it for null.
bool LessonGate::_navigation_busy() const {
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    return !nav || nav->is_navigating() || nav->back_pending() || _closing;
}

void LessonGate::_on_go_mcq() {
    // A second press while the first change runs would hand over again under it.
    if (_navigation_busy()) return;
    SoundCues::play_sfx(QStringLiteral("click"));
    // Kept so the hand-over can be undone. The pending values are static and shared by every
    // opener of the quiz.
    const QStringList old_files = LessonQuizGame::pending_files;
    const QString old_title = LessonQuizGame::pending_title;
    // Set before the change of scene, so the values are in place by the time the quiz screen
    // starts. The list may be empty when the module has no packaged deck.
    LessonQuizGame::pending_files = _module_quiz_files(*_lesson_data);
    LessonQuizGame::pending_title = text_of(*_lesson_data, "title");
    auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    // If the change is refused, the former values go back, so that a quiz opened later from
    // elsewhere does not pick up this lesson's decks and title.
    if (nav->change_scene(LessonQuizGame::PATH, true) != NavStatus::Success) {
        LessonQuizGame::pending_files = old_files;
        LessonQuizGame::pending_title = old_title;
    }
}

// Drops the Arabic vowel marks U+064B to U+0652, the stretching stroke U+0640 and the small alef
// U+0670, so vocalised and plain spellings compare equal. Letters are not unified: an alef with
// hamza stays different from a bare one, which is why the keyword table lists some words in both
// spellings.
QString LessonGate::_normalize_ar(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x064B && u <= 0x0652) || u == 0x0640 || u == 0x0670) continue;
        out += c;
    }
    return out;
}

// Joins all the text that keywords are searched in: the two titles, the objectives, and each
// section's heading, body and key points. The other fields of the document play no part in the
// matching.
QString LessonGate::_lesson_text(const json& doc) {
    QString out;
    if (!doc.is_object()) return out;
    if (auto it = doc.find("title"); it != doc.end()) append_part(out, *it);
    else out += QLatin1Char(' ');
    if (auto it = doc.find("module_title"); it != doc.end()) append_part(out, *it);
    else out += QLatin1Char(' ');
    for (const json& objective : list_of(doc, "objectives")) append_part(out, objective);
    for (const json& section : list_of(doc, "sections")) {
        if (!section.is_object()) continue;
        // The key is tested first because operator[] on a const json object must not be given a
        // missing key. A null stands in for the missing part and adds just the space.
        append_part(out, section.contains("heading") ? section["heading"] : json());
        append_part(out, section.contains("body") ? section["body"] : json());
        for (const json& point : list_of(section, "key_points")) append_part(out, point);
    }
    return out;
}

// Two sources, in order of rank: the document's own "explainers" list and, only when that is empty
// or absent, the keyword table. The graphical discussion is matched for the final year alone, and
// it is added to a listed set as well.
QStringList LessonGate::_lesson_topics(const json& doc, const QString& year) {
    const bool final_year = year == QLatin1String("3AS");
    // The text is normalised once here and each keyword when it is compared, so both sides have
    // gone through the same reduction.
    const QString text = _normalize_ar(_lesson_text(doc));
    auto mentions = [&text](const QStringList& keywords) {
        for (const QString& keyword : keywords)
            if (text.contains(_normalize_ar(keyword))) return true;
        return false;
    };
    QStringList topics;
    const json& listed = list_of(doc, "explainers");
    // A list that is not empty settles the matter: even if none of its entries is a string, the
    // keyword table is not tried. Listed ids keep the document's order.
    if (!listed.empty()) {
        for (const json& id : listed)
            if (id.is_string()) topics << QString::fromStdString(id.get<std::string>());
        // Relies on graphical_discussion being the first row of the table. The contains test
        // avoids listing it twice when the document already names it.
        if (final_year && !topics.contains(GRAPHICAL) && mentions(TOPIC_KEYWORDS().front().second)) topics << GRAPHICAL;
        return topics;
    }
    // A text that mentions both an integral and a derivative gives "derivative" before "integral",
    // because the table's order decides and not the place in the text. Each id is added at most
    // once, however many of its keywords match.
    for (const auto& [id, keywords] : TOPIC_KEYWORDS()) {
        if (id == GRAPHICAL && !final_year) continue;
        if (mentions(keywords)) topics << id;
    }
    return topics;
}

// The year is read at each call, so the result can differ from the one that decided on the
// explainer button when the lesson was opened.
QStringList LessonGate::_lesson_topics() const { return _lesson_topics(*_lesson_data, LearnerScope::year()); }

void LessonGate::_on_lesson_animations() {
    if (_navigation_busy()) return;
    SoundCues::play_sfx(QStringLiteral("click"));
    // Worked out again at the press. An empty result does nothing, a single topic opens at once
    // and only several topics need the picker.
    const QStringList topics = _lesson_topics();
    if (topics.size() == 1) _open_topic(topics.front());
    else if (topics.size() > 1) _show_topic_picker();
}

void LessonGate::_open_topic(const QString& id) {
    // Tested here as well, because the picker's buttons call this method directly, and two quick
    // presses would otherwise start two changes.
    if (_navigation_busy()) return;
    // The link is optional and is called before the change of scene, so the request has been made
    // when the explainer screen starts.
    if (const auto& request = HubLinks::links().request_explainer_topic) request(id);
    Services::get<BackButtonManager>(QStringLiteral("BackButton"))->change_scene(EXPLAINER_PATH, true);
}

// Falls back to the id itself when the topic list is not linked, the id is not in it or its title
// is empty, so a button always has a caption if the id has one.
QString LessonGate::_topic_title(const QString& id) const {
    if (const auto& topics = HubLinks::links().explainer_topics) {
        for (const QVariant& entry : topics()) {
            const QVariantMap topic = entry.toMap();
            if (topic.value(QStringLiteral("id")).toString() == id) {
                const QString title = topic.value(QStringLiteral("title")).toString();
                if (!title.isEmpty()) return title;
            }
        }
    }
    return id;
}

void LessonGate::_show_topic_picker() {
    // One picker at a time. One that is already queued for deletion no longer counts, so the
    // picker can be reopened before the old one is freed.
    if (_picker && !Node::is_queued_for_deletion(_picker)) return;
    const double unit = StudyUiMetrics::scale_for(this);
    auto* picker = new Layer(PICKER_LAYER, this);
    picker->setObjectName(QStringLiteral("TopicPicker"));
    picker->setLayoutDirection(Qt::RightToLeft);
    if (const auto* palette = Services::get<Palette>(QStringLiteral("Palette"))) Themes::set_theme(picker, palette->current_theme());
    _picker = picker;
    // The same removal serves the back key and the close button. The weak pointer makes it
    // harmless when the picker has already gone, for example together with the gate that owns it.
    QPointer<Layer> guard(picker);
    auto remove = [guard] {
        if (!guard) return;
        guard->hide();
        Node::queue_free(guard);
    };
    if (auto* nav = Services::get<BackButtonManager>(QStringLiteral("BackButton"))) nav->register_overlay(picker, remove);
    QWidget* fill = plain_background(picker, _pick(rgba(0.05, 0.06, 0.1, 0.97), rgba(1.0, 0.996, 0.976, 0.97)),
                                     QStringLiteral("TopicPickerBackground"));
    auto* fill_column = new QVBoxLayout(fill);
    fill_column->setContentsMargins(0, 0, 0, 0);
    // Many topics scroll instead of squeezing.
    auto* scroll = new QScrollArea(fill);
    scroll->setFrameShape(QFrame::NoFrame);
    // The column takes the width of the view, so with the horizontal bar off long captions wrap
    // instead of running out of sight.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setObjectName(QStringLiteral("TopicPickerScroll"));
    // The picker's own colour shows through the scroll view and its column.
    QPalette clear = scroll->palette();
    clear.setColor(QPalette::Window, Qt::transparent);
    clear.setColor(QPalette::Base, Qt::transparent);
    scroll->setPalette(clear);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setPalette(clear);
    scroll->viewport()->setAutoFillBackground(false);
    fill_column->addWidget(scroll);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("TopicPickerColumn"));
    scroll->setWidget(body);
    body->setAutoFillBackground(false);  // setWidget turns it on
    auto* column = new QVBoxLayout(body);
    const int margin = int(std::round(24 * unit));
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(int(std::round(12 * unit)));
    // Paired with the stretch after the close button: a short list is centred, and a long one uses
    // up the space and scrolls.
    column->addStretch(1);
    const auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    QLabel* title = PageKit::label(EXPLAINERS_TEXT, int(std::round(22 * unit)), true,
                                   palette ? palette->text_primary() : QColor(0x2D2D2D), body);
    title->setObjectName(QStringLiteral("TopicPickerTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    auto add = [&](const QString& caption, const QString& name, bool primary, auto action) {
        // The picker is the context of the connection, so the action is no longer called once the
        // picker is destroyed.
        connect(wide_button(body, caption, name, primary, unit), &QAbstractButton::clicked, picker, action);
    };
    // The topics are computed once more here, and each button captures its own copy of the id, as
    // the loop variable does not outlive the loop.
    for (const QString& id : _lesson_topics())
        add(_topic_title(id), QStringLiteral("Topic_") + id, true, [this, id] { _open_topic(id); });
    add(CLOSE_TEXT, QStringLiteral("TopicPickerClose"), false, remove);
    column->addStretch(1);
    picker->show();
    picker->raise();
    Layer::restack(this);
}
