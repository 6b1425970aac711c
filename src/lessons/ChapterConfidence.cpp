/*
 * Lays a prompt over a study screen that asks how well the learner knows a chapter, stores the
 * answer and leads on to a check, a lesson, written practice or the host's own questions. ask()
 * adds a shortcut button and opens the first page if no answer is stored; the shortcut reopens the
 * prompt on the plan page. Pages replace each other in one column, and a page number makes buttons
 * of an earlier page inert. Actions first confirm through may_act() that the learner is still the
 * one the prompt was made for, and close_prompt() stores a skip if nothing was answered.
 */
#include "lessons/ChapterConfidence.h"

#include "engine/Clock.h"
#include "engine/Containers.h"
#include "engine/FrameClock.h"
#include "engine/MetaCall.h"
#include "engine/Node.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "engine/Theme.h"
#include "lessons/ChapterConfidenceStore.h"
#include "lessons/GuidedStepsCatalog.h"
#include "lessons/GuidedStepsScreen.h"
#include "look/AdaptiveTevAccess.h"
#include "look/Palette.h"
#include "look/StudyUiMetrics.h"
#include "look/kit/KitButton.h"
#include "look/PageKit.h"
#include "look/kit/PremiumUI.h"
#include "math/MathTeXLabel.h"
#include "quiz/StudyAdvice.h"
#include "quiz/StudyAdviceStore.h"
#include "shell/BackButtonManager.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

using nlohmann::json;

// The position sets the order on the page and the button's object name, while the number is what
// gets stored. They differ: the fourth entry is ConfidenceChoice3 but stores 0. Ratings 2 and 3
// lead to practice, 0 and 1 to an explanation first.
const ChapterConfidence::Choice ChapterConfidence::CHOICES[4] = {
    {"أحتاج إلى البدء من الأساسيات", 1},
    {"أفهم بعض الأفكار وأحتاج إلى تدريب", 2},
    {"أشعر أنني متمكن وأريد التحقق", 3},
    {"لست متأكدًا من مستواي", 0},
};

namespace {
// Name given to a prompt on its way out, so that a search by NAME no longer finds it in the time
// before it is freed.
const char* const CLOSED_NAME = "ChapterConfidenceClosing";
// A chapter key that starts with this stands for a review, which has no single chapter check to
// start.
const char* const REVIEW_PREFIX = "review:";

// First page.
const char* const ASK_HEADING = "كيف تقيّم مستواك في هذا الفصل؟";
const char* const ASK_NOTE =
    "هذا رأيك عن مستواك، وليس نتيجة اختبار. لن يغيّر درجاتك أو تقدمك أو صلاحيات حسابك؛ التحقق الحقيقي يبقى من إجاباتك.";
const char* const START_CHECK = "اختبر مستواي واقترح لي ما أدرسه";
const char* const START_REVIEW = "ابدأ الأسئلة لتحديد خطوتك التالية";
const char* const START_GUIDED = "متابعة الخطوات ثم التحقق من الفهم";
const char* const SKIP_RATING = "متابعة دون تقييم";

// Guidance page.
const char* const GUIDANCE_HEADING = "خطوتك التالية";
const char* const GUIDANCE_NOTE = "اختيارك يحدد نقطة بداية فقط، وليس نتيجة اختبار أو حكمًا على مستواك.";
const char* const STEPS_PRACTICE =
    "ابدأ بأسئلة هذا الموضوع، وراجع التصحيح أو التلميح عند الحاجة. إجاباتك تساعد على تحديد الخطوة التالية؛ رأيك وحده لا يثبت الإتقان.";
const char* const STEPS_GUIDED =
    "١. اقرأ المعطيات والمطلوب.\n٢. أجب عن الخطوة الحالية؛ افتح التلميح إذا احتجت.\n٣. اضغط «تحقق من هذه الخطوة» لتعرف النتيجة وتتابع.";
const char* const STEPS_LESSON =
    "١. شاهد الشرح الموجّه خطوة بخطوة.\n٢. أوقفه عند المثال وجرّب الخطوة بنفسك.\n٣. تابع الدرس ثم تدرب للتحقق من فهمك.";
const char* const STEPS_GENERAL =
    "١. ابدأ بشرح هذا الفصل ومثال محلول إن توفرا.\n٢. جرّب خطوة واحدة في كل مرة.\n٣. اختبر فهمك بأسئلة الفصل.";
const char* const CONTINUE_STEP = "ابدأ بالخطوة الحالية";
const char* const OPEN_PRESENTER = "افتح الشرح خطوة بخطوة";
const char* const OPEN_LESSON = "افتح درس الفصل";
const char* const NO_LESSON =
    "لا يتوفر هنا شرح موجّه مرتبط بهذا الفصل بشكل مؤكد. يمكنك متابعة أسئلة الفصل أو اختيار درس مناسب من قائمة الدروس.";
const char* const CHAPTER_QUESTIONS = "تابع إلى أسئلة الفصل";
const char* const SKIP_GUIDANCE = "متابعة دون توجيه";

// Topic plan.
const char* const PLAN_HEADING = "خطتي لهذا الموضوع";
const char* const PLAN_FROM = "من إجاباتك في: ";
const char* const PLAN_ROW_UNREADABLE = "تعذر قراءة اختيارك بأمان. لم يتغير تقدمك.";
const char* const PLAN_SELF_REPORT = "نقطة بداية من اختيارك، وليست نتيجة اختبار: ";
const char* const PLAN_BASICS = "ابدأ بالشرح ومثال محلول، ثم جرّب أسئلة بتلميحات.";
const char* const PLAN_PRACTICE = "ابدأ بأسئلة الموضوع، ثم راجع التصحيح وكرر التدريب عند الحاجة.";
const char* const PLAN_TEST_PENDING = "لم تظهر نتيجة محفوظة كافية بعد. أكمل الأسئلة لتظهر توصية من إجاباتك.";
const char* const PLAN_NO_LEVEL = "يمكنك البدء بالشرح ثم تجربة أسئلة الموضوع. لم نحدد مستواك دون تقييم.";
const char* const PLAN_ADVICE_UNREADABLE = "تعذر قراءة نتائج الدراسة المحفوظة؛ لم نستبدلها.";
const char* const REASSESS = "تغيير اختياري أو إعادة التقييم";
const char* const CLOSE_PLAN = "متابعة الدراسة";

// Shortcut.
const char* const SHORTCUT_TEXT = "خطتي لهذا الموضوع";
const char* const SHORTCUT_SHORT = "خطتي";
const char* const SHORTCUT_TIP = "عرض اقتراح الدراسة أو تغيير التقييم";

// Status lines.
const char* const RATING_FAILED =
    "تعذر حفظ التقييم الذاتي بأمان. يمكنك المتابعة دون تقييم؛ تقدمك الدراسي لم يتغير.";
const char* const DECISION_FAILED = "تعذر حفظ الاختيار بأمان. لم يتغير تقدمك؛ حاول مجددًا.";
const char* const NO_CHECK =
    "لا يتوفر اختبار موثوق مرتبط بهذا الفصل في بنك مستواك الحالي. يمكنك بدء أسئلة المهارة نفسها؛ بعدها تظهر توصية من نتيجتك، لا من رأيك الذاتي.";
const char* const CHECK_TITLE = "اختبار مستوى الفصل";

// Adaptive hosts.
const char* const CHAIN_SKILL = "chain_rule";
const char* const SKILL_PRACTICE = "ابدأ أسئلة المهارة مع التلميحات";
const char* const NO_WRITTEN_LESSONS =
    "لا يوجد تدريب كتابي مخصص لهذه المهارة هنا. افتح درسًا مرتبطًا بالأسفل، أو تابع إلى الأسئلة مع التلميحات.";
const char* const NO_WRITTEN_NOR_LESSON =
    "لا يوجد درس مرتبط أو تدريب كتابي مخصص لهذه المهارة هنا. ابدأ بالمثال أعلاه ثم تابع إلى الأسئلة مع التلميحات.";
const char* const FRACTIONS_NO_LESSON =
    "يمكنك الرجوع إلى المثال التأسيسي أعلاه، ثم تجربة الأسئلة مع التلميحات والتصحيح خطوة بخطوة.";
const char* const RELATED_LESSON = "درس مرتبط: ";
const char* const MORE_LESSONS = "دروس أخرى متاحة من قائمة الدروس.";
const char* const THALES_NOTE = "تدريب مرتبط: بناء حجة حول التوازي، وليس تدريب حساب الأطوال نفسه.";
const char* const OPEN_THALES = "افتح برهان طالس الموجّه (مرتبط)";
const char* const OPEN_WRITTEN = "افتح التدريب المكتوب خطوة بخطوة";
const char* const WRITTEN_GONE = "لم يعد التدريب متاحًا لهذا الحساب أو المستوى.";
const char* const WRITTEN_FAILED = "تعذر فتح التدريب. يمكنك متابعة المهارة الحالية.";
const char* const TRY_NEW = "٣. جرّب سؤالًا جديدًا، ثم تحقق من إجابتك.";

// PRIMARY asks the kit for its emphasised look. QUIET starts from the plain look and then loses
// its fill and shadow.
enum Role { SECONDARY = 0, PRIMARY = 1, QUIET = 2 };

// Decodes the UTF-8 literals above; despite its name it looks up no translation.
QString tr8(const char* text) { return QString::fromUtf8(text); }

// A member of a host that this code has no header for: its property of that name, else a child
// object so named.
QWidget* member(QObject* host, const char* name) {
    // A property that holds something other than a widget falls through to the child search, which
    // goes to any depth. A null host or no match gives null.
    if (!host) return nullptr;
    const QVariant value = host->property(name);
    if (value.isValid())
        if (auto* widget = qobject_cast<QWidget*>(value.value<QObject*>())) return widget;
    return host->findChild<QWidget*>(QString::fromLatin1(name));
}

QObject* member_object(QObject* host, const char* name) {
    if (!host) return nullptr;
    const QVariant value = host->property(name);
    if (value.isValid())
        if (QObject* object = value.value<QObject*>()) return object;
    // Unlike member(), this looks at direct children only, so an object of the same name deeper in
    // the host is not taken.
    return host->findChild<QObject*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

// A list of texts from a service answer; anything else gives an empty list.
QStringList texts_of(const QVariant& value) {
    QStringList out;
    // Items of another type are dropped, not converted, so a number in the list does not become a
    // line of text.
    for (const QVariant& item : value.toList())
        if (item.typeId() == QMetaType::QString) out << item.toString();
    return out;
}

// A null host, a missing stage and a host already waiting to be freed all count as not on screen,
// so callers can pass an unchecked cast result.
bool on_screen(const QWidget* host) {
    const Stage* stage = Stage::instance();
    return host && stage && stage->in_tree(host) && !Node::is_queued_for_deletion(host);
}

// A container with no box layout counts as vertical, which gives the shortcut its long text.
bool is_horizontal(const QWidget* container) {
    auto* box = qobject_cast<QBoxLayout*>(container->layout());
    return box && (box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft);
}

// Clearing the name matters because a replacement with the same object name may be added in this
// same frame and must be the one a search finds.
void free_widget(QWidget* widget) {
    // Hidden and nameless at once; freed at the end of the frame, as it may be the sender.
    widget->setObjectName(QString());
    widget->hide();
    Node::queue_free(widget);
}

// A missing key, a value that is not a string and a row that is not an object all give an empty
// text instead of an exception.
QString text_of(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The black shade under the panel: it takes every press, so nothing below can be touched.
class Shade : public QWidget {
public:
    explicit Shade(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("ConfidenceShade")); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // 0.64 * 255 is 163.2, so the alpha is 163.
        p.fillRect(rect(), QColor(0, 0, 0, int(std::round(0.64 * 255))));
    }
    // An accepted event does not travel on to the parent widget. The panel is a child of the
    // shade, so presses that the panel ignores also end here.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void wheelEvent(QWheelEvent* e) override { e->accept(); }
};
}  // namespace

// --- entry points ------------------------------------------------------------------------------

ChapterConfidence::Host ChapterConfidence::kind_of(const QObject* host) {
    // Compares class names through the meta-object, so a subclass counts as its base. The strings
    // must match the real class names: after a rename the host would silently become Other, with
    // no shortcut and only the general guidance. The host must not be null.
    if (host->inherits("LessonScreen")) return Host::Lesson;
    if (host->inherits("ExerciseSeriesScreen")) return Host::Series;
    if (host->inherits("GuidedStepsScreen")) return Host::Guided;
    if (host->inherits("RoundQuizGame")) return Host::RoundQuiz;
    if (host->inherits("AdaptiveSkillScreen")) return Host::Skill;
    if (host->inherits("AdaptiveChainScreen")) return Host::Chain;
    return Host::Other;
}

// Picks where the shortcut goes for each kind of host, and null means it gets none. In a lesson,
// the top bar of a live guided presenter is preferred to the page content, and that bar is what
// can lead to the short button text.
QWidget* ChapterConfidence::shortcut_container(QWidget* host) {
    switch (kind_of(host)) {
    case Host::Lesson: {
        QWidget* presenter = member(host, "_guided");
        if (presenter && !Node::is_queued_for_deletion(presenter))
            if (auto* bar = presenter->findChild<QWidget*>(QStringLiteral("GuidedLessonTop"))) return bar;
        return member(host, "_content");
    }
    case Host::Series: return member(host, "_content");
    case Host::Guided: return member(host, "box");
    case Host::RoundQuiz: return member(host, "_body_root");
    // The session's page list; the shortcut goes second, under the page's first line.
    case Host::Skill:
    case Host::Chain: return member(host, "content");
    case Host::Other: return nullptr;
    }
    return nullptr;
}

ChapterConfidence* ChapterConfidence::ask(QObject* owner, const QString& level, const QString& chapter,
                                          const QString& title) {
    auto* host = qobject_cast<QWidget*>(owner);
    if (!on_screen(host) || level.isEmpty() || chapter.isEmpty()) return nullptr;
    // Installed before the stored answer is read, so a learner who answered earlier, and gets no
    // prompt, can still open the plan.
    install_shortcut(host, level, chapter, title);
    const json stored = ChapterConfidenceStore::load_rating(host, level, chapter);
    // Answered before; a row that cannot be read asks again.
    if (stored.at("ok") == true && !stored.at("data").empty()) return nullptr;
    return open(host, level, chapter, title, false);
}

ChapterConfidence* ChapterConfidence::open_plan(QObject* owner, const QString& level, const QString& chapter,
                                                const QString& title) {
    // An owner that is not a widget becomes null here and is turned away by open().
    return open(qobject_cast<QWidget*>(owner), level, chapter, title, true);
}

// Returns the prompt now showing for this chapter, or null when the host is off screen or a key is
// empty. A prompt already open for the same chapter is reused, and for a plan request its page is
// replaced.
ChapterConfidence* ChapterConfidence::open(QWidget* host, const QString& level, const QString& chapter,
                                           const QString& title, bool plan) {
    if (!on_screen(host) || level.isEmpty() || chapter.isEmpty()) return nullptr;
    // findChildren() returns a list of its own, so closing a prompt inside the loop does not
    // disturb the walk.
    for (auto* existing : host->findChildren<ChapterConfidence*>(NAME, Qt::FindDirectChildrenOnly)) {
        // A closing prompt lives on until it is freed, so it must not be handed back as the open
        // one.
        if (existing->_closing) continue;
        if (existing->_level == level && existing->_chapter == chapter) {
            if (plan) existing->build_plan();
            return existing;
        }
        // One prompt per host: the other chapter's goes, with a skip when it was never answered.
        existing->setObjectName(QString::fromLatin1(CLOSED_NAME));
        existing->close_prompt();
    }
    auto* prompt = new ChapterConfidence(host, level, chapter, title);
    if (plan) prompt->build_plan();
    else prompt->build_first_page();
    return prompt;
}

void ChapterConfidence::install_shortcut(QObject* owner, const QString& level, const QString& chapter,
                                         const QString& title) {
    auto* host = qobject_cast<QWidget*>(owner);
    if (!on_screen(host)) return;
    QWidget* container = shortcut_container(host);
    if (!container) return;
    // Calling this again replaces the earlier button, so the container holds one shortcut bound to
    // the latest chapter and learner.
    if (auto* earlier = container->findChild<QWidget*>(SHORTCUT, Qt::FindDirectChildrenOnly)) free_widget(earlier);

    const double unit = StudyUiMetrics::scale_for(host);
    const bool bar = is_horizontal(container);
    auto* button = new KitButton(tr8(bar ? SHORTCUT_SHORT : SHORTCUT_TEXT));
    button->setObjectName(SHORTCUT);
    button->setToolTip(tr8(SHORTCUT_TIP));
    PremiumUI::button(button, unit, false);
    button->set_autowrap(!bar);
    button->setMinimumHeight(int(std::round(44.0 * unit)));
    if (bar) button->setMinimumWidth(int(std::round(70.0 * unit)));
    button->setSizePolicy(bar ? QSizePolicy::Preferred : QSizePolicy::Expanding, QSizePolicy::Fixed);

    // The plan is for the learner of the moment the shortcut was made, and no one else.
    const QString kept = ChapterConfidenceStore::owner_key(host);
    QPointer<QWidget> guard(host);
    // The button is the connection's context and the host is held weakly, so a press after either
    // has gone does nothing. The key is compared at press time because the account may have
    // changed since the button was made.
    connect(button, &QAbstractButton::clicked, button, [guard, kept, level, chapter, title] {
        if (!guard || ChapterConfidenceStore::owner_key(guard) != kept) return;
        open_plan(guard, level, chapter, title);
    });

    if (auto* box = qobject_cast<QBoxLayout*>(container->layout())) {
        // Under a vertical list's heading; last in a bar.
        if (bar) box->addWidget(button);
        else box->insertWidget(box->count() > 0 ? 1 : 0, button);
    } else {
        // Without a box layout the button only becomes a child, and its position is left to the
        // container.
        button->setParent(container);
    }
    button->show();
}

// --- the prompt --------------------------------------------------------------------------------

ChapterConfidence::ChapterConfidence(QWidget* host, const QString& level, const QString& chapter, const QString& title)
    : Layer(LAYER, host), _host(host), _kind(kind_of(host)), _level(level), _chapter(chapter), _title(title),
      _owner(ChapterConfidenceStore::owner_key(host)), _unit(StudyUiMetrics::scale_for(host)) {
    setObjectName(NAME);
    QWidget* focused = QApplication::focusWidget();
    // Remembered only when the focus was inside this host, so that close_prompt() can give it back
    // there.
    if (focused && host->isAncestorOf(focused)) _previous_focus = focused;
    const json stored = ChapterConfidenceStore::load_rating(host, level, chapter);
    // A chapter answered in an earlier session starts as acknowledged. Otherwise, opening its plan
    // and closing it again would overwrite that answer with a skip.
    _acknowledged = stored.at("ok") == true && !stored.at("data").empty();
    QPointer<ChapterConfidence> guard(this);
    const auto close = [guard] {
        if (guard) guard->close_prompt();
    };
    // Back must close the prompt before it leaves the screen. Without the navigation service the
    // same callback is left on the object under the key that BackButtonManager defines.
    if (auto* navigation = Services::get<BackButtonManager>(QStringLiteral("BackButton")))
        navigation->register_overlay(this, close);
    else
        Node::set_callable(this, BackButtonManager::CLOSE_META, close);
    build_frame();
    show();
    raise();
    Layer::restack(host);
}

// Builds the fixed part once: the shade holds the panel, the panel the scroll view, and the scroll
// view the list whose column each page fills. Pages change only the column, so the pointers to
// these parts stay good for the life of the prompt.
void ChapterConfidence::build_frame() {
    auto* palette = Services::get<Palette>(QStringLiteral("Palette"));
    _shade = new Shade(this);
    _panel = new PanelContainer(_shade);
    _panel->setObjectName(QStringLiteral("ConfidencePanel"));
    _panel->setLayoutDirection(Qt::RightToLeft);
    if (palette) Themes::set_theme(_panel, palette->current_theme());
    StyleBox box;
    box.bg_color = palette ? palette->background_color() : Palette::BG_LIGHT;
    box.border_color = PremiumUI::border();
    box.set_border_width_all(1);
    box.set_corner_radius_all(16);
    box.set_content_margin_all(16.0 * _unit);
    Themes::set_stylebox_override(_panel, QStringLiteral("panel"), box);
    static_cast<PanelContainer*>(_panel)->refresh_style();

    _scroll = new QScrollArea;
    _scroll->setObjectName(QStringLiteral("ConfidenceScroll"));
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel's colour shows through the scroll view and its list.
    _scroll->setAutoFillBackground(false);
    _scroll->viewport()->setAutoFillBackground(false);
    _scroll->setFocusPolicy(Qt::NoFocus);
    // The filter stays on the scroll view throughout, but its keys are handled only while
    // _scroll_leads is set.
    _scroll->installEventFilter(this);
    _list = new QWidget;
    _list->setObjectName(QStringLiteral("ConfidenceList"));
    _list->setLayoutDirection(Qt::RightToLeft);
    _column = new QVBoxLayout(_list);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(int(std::round(12.0 * _unit)));
    _scroll->setWidget(_list);
    _list->setAutoFillBackground(false);  // setWidget turns it on
    static_cast<PanelContainer*>(_panel)->add(_scroll);
    PageKit::more_below_hint(_scroll, box.bg_color);  // the last choices and "skip" may lie below
    place_panel();
}

void ChapterConfidence::place_panel() {
    // A resize can arrive before build_frame() has made the shade.
    if (!_shade) return;
    _shade->setGeometry(rect());
    // The scroll view is bounded by what is visible, so the panel always fits and its list scrolls.
    const int w = std::max(0, std::min(int(std::round(640.0 * _unit)), width() - int(std::round(64.0 * _unit))));
    const int h = std::max(0, std::min(int(std::round(610.0 * _unit)), height() - int(std::round(96.0 * _unit))));
    _scroll->setMinimumSize(w, h);
    // Must equal the content margin set in build_frame(), or the scroll view's minimum size would
    // no longer match the room inside the panel.
    const int margin = int(std::round(16.0 * _unit));
    const QSize panel(w + 2 * margin, h + 2 * margin);
    _panel->setGeometry(QRect(QPoint((width() - panel.width()) / 2, (height() - panel.height()) / 2), panel));
}

void ChapterConfidence::resizeEvent(QResizeEvent* e) {
    Layer::resizeEvent(e);
    place_panel();
}

// --- page building -----------------------------------------------------------------------------

void ChapterConfidence::clear_page() {
    // The new number disables what the old page left behind: its button callbacks and any focus
    // request still queued compare the number they captured with this one.
    ++_page;
    _ring.clear();
    _scroll_leads = false;
    // Dropped before the label is freed, so set_status() does nothing until the next page has
    // added its own.
    _status = nullptr;
    while (QLayoutItem* item = _column->takeAt(0)) {
        // Deleting a layout item does not delete its widget, so the two are released separately.
        // The widget goes later because the button being pressed may be what led here.
        if (QWidget* w = item->widget()) free_widget(w);
        delete item;
    }
    _scroll->verticalScrollBar()->setValue(0);
}

void ChapterConfidence::finish_page() {
    // The stretch takes the spare height, so a short page stays at the top instead of spreading
    // out.
    _column->addStretch(1);
    _scroll->verticalScrollBar()->setValue(0);
}

QLabel* ChapterConfidence::add_label(const QString& text, int size, bool muted) {
    QLabel* label = AdaptiveTevAccess::label(_list, text, int(std::round(size * _unit)));
    // Titles come from lesson files and hosts: shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    // Sizes are in units. The page headings use 23 and turn bold, while the other texts use 15 to
    // 18 and do not.
    if (size >= 23) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    if (muted) {
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, PremiumUI::muted());
        label->setPalette(colours);
    }
    label->show();  // now, not when the layout's queued show comes: focus and tests look at once
    return label;
}

QAbstractButton* ChapterConfidence::add_button(const QString& name, const QString& text, std::function<void()> action,
                                               int role) {
    // Captured by value so the button knows its page. If a first press replaces the page, a second
    // press on the old button finds another number and does nothing.
    const int page = _page;
    QPointer<ChapterConfidence> guard(this);
    KitButton* button = AdaptiveTevAccess::button(
        _list, text,
        [guard, page, action] {
            if (guard && guard->_page == page) action();
        },
        _unit);
    button->setObjectName(name);
    PremiumUI::button(button, _unit, role == PRIMARY);
    // Only the normal state is replaced, so the kit's look for the other states still answers the
    // pointer.
    if (role == QUIET) {
        StyleBox flat = PremiumUI::button_style(false, _unit);
        flat.bg_color = Qt::transparent;
        flat.shadow_size = 0;
        Themes::set_stylebox_override(button, QStringLiteral("normal"), flat);
        Themes::set_color_override(button, QStringLiteral("font_color"), PremiumUI::muted());
    }
    Themes::set_font_size_override(button, QStringLiteral("font_size"), int(std::floor(18.0 * _unit)));
    button->setMinimumHeight(int(std::round(52.0 * _unit)));
    // Strong focus lets the button take focus by both Tab and click, which the key handling in
    // eventFilter() relies on.
    button->setFocusPolicy(Qt::StrongFocus);
    button->show();
    return button;
}

// The line appears where this is called in the page's build order, which on the question and
// guidance pages is just above the skip button.
void ChapterConfidence::add_status() {
    _status = add_label(QString(), 15);
    _status->setObjectName(QStringLiteral("ConfidenceStatus"));
    QPalette colours = _status->palette();
    colours.setColor(QPalette::WindowText, Palette::C_ERROR);
    _status->setPalette(colours);
    _status->hide();  // until there is something to say
}

void ChapterConfidence::set_status(const QString& text) {
    // An empty text hides the line again. The weak pointers below matter because the page can be
    // replaced before the deferred scroll runs.
    if (!_status) return;
    _status->setText(text);
    _status->setVisible(!text.isEmpty());
    if (!text.isEmpty()) {
        QPointer<QScrollArea> scroll(_scroll);
        QPointer<QLabel> status(_status);
        // Once the layout has made room for it.
        FrameClock::instance().call_deferred(this, [scroll, status] {
            if (scroll && status) scroll->ensureWidgetVisible(status);
        });
    }
}

// The order of the list is the order in which the keys move. Entries are held weakly, so a button
// freed with its page becomes null instead of dangling. With scroll_leads the scroll view can take
// focus and serves as the way into the ring.
void ChapterConfidence::set_ring(std::vector<QWidget*> ring, bool scroll_leads) {
    _ring.clear();
    for (QWidget* w : ring) {
        w->installEventFilter(this);
        _ring.emplace_back(w);
    }
    _scroll_leads = scroll_leads;
    _scroll->setFocusPolicy(scroll_leads ? Qt::StrongFocus : Qt::NoFocus);
}

void ChapterConfidence::focus_at_frame_end(QWidget* target) {
    QPointer<ChapterConfidence> guard(this);
    QPointer<QWidget> control(target);
    const int page = _page;
    FrameClock::instance().call_deferred(this, [guard, control, page] {
        // The checks run when the call fires, not when it is queued: by then the prompt may be
        // closing or show another page, and the focus must not jump to a control that is hidden or
        // gone.
        if (!guard || guard->_closing || guard->_page != page || !control || !control->isVisible()) return;
        control->setFocus(Qt::OtherFocusReason);
    });
}

// Keeps Tab and arrow keys inside the prompt by moving the focus round the ring itself. When the
// ring is empty, as on the plan page, events go straight to the base.
bool ChapterConfidence::eventFilter(QObject* watched, QEvent* e) {
    const bool from_scroll = watched == _scroll && _scroll_leads;
    int index = -1;
    for (std::size_t i = 0; i < _ring.size(); ++i)
        if (_ring[i].data() == watched) index = int(i);
    if ((index >= 0 || from_scroll) && !_ring.empty()) {
        if (e->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(e);
            const bool shift = key->modifiers() & Qt::ShiftModifier;
            const int k = key->key();
            // Arrows move between buttons; on the scroll view itself they scroll the page.
            const bool next = (k == Qt::Key_Tab && !shift) || (!from_scroll && (k == Qt::Key_Down || k == Qt::Key_Right));
            // Shift+Tab usually arrives from Qt as Key_Backtab, but some platforms may send Tab
            // with the modifier, so both are accepted.
            const bool previous = k == Qt::Key_Backtab || (k == Qt::Key_Tab && shift) ||
                                  (!from_scroll && (k == Qt::Key_Up || k == Qt::Key_Left));
            if (next || previous) {
                const int n = int(_ring.size());
                // Adding n - 1 is a step back that stays positive. With three buttons, going back
                // from 0 gives (0 + 2) % 3 = 2 and going on from 2 gives 3 % 3 = 0. From the
                // scroll view, forward enters at the first button and backward at the last.
                const int to = from_scroll ? (next ? 0 : n - 1) : (index + (next ? 1 : n - 1)) % n;
                if (_ring[std::size_t(to)]) _ring[std::size_t(to)]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                // Consumed even if the target has gone, so Qt's own Tab handling cannot carry the
                // focus out of the prompt.
                return true;
            }
        } else if (e->type() == QEvent::FocusIn && index >= 0) {
            // A button reached by key may lie below the visible part. The event is not consumed,
            // so the button still draws its focus.
            _scroll->ensureWidgetVisible(_ring[std::size_t(index)]);
        }
    }
    return Layer::eventFilter(watched, e);
}

void ChapterConfidence::build_first_page() {
    clear_page();
    add_label(tr8(ASK_HEADING), 23);
    if (!_title.isEmpty()) add_label(_title, 18);
    add_label(tr8(ASK_NOTE), 16, true);
    std::vector<QWidget*> ring;
    // A review of several chapters, and the guided steps, go on to their own questions instead.
    const bool practice = _chapter.startsWith(QLatin1String(REVIEW_PREFIX)) || MetaCall::has_method(_host, "_render_step");
    const char* start = _chapter.startsWith(QLatin1String(REVIEW_PREFIX)) ? START_REVIEW
                        : practice                                         ? START_GUIDED
                                                                           : START_CHECK;
    // In a practice case the decision is stored and the prompt closes, which leaves the learner on
    // the host's own questions. Otherwise the chapter check starts.
    ring.push_back(add_button(QStringLiteral("StartChapterCheck"), tr8(start), [this, practice] {
        if (practice) record_and_close(QStringLiteral("practice"));
        else start_check();
    }, PRIMARY));
    for (int i = 0; i < 4; ++i) {
        // Copied out so that the callback holds the number itself and not the loop variable.
        const int rating = CHOICES[i].rating;
        ring.push_back(add_button(QStringLiteral("ConfidenceChoice%1").arg(i), tr8(CHOICES[i].text),
                                  [this, rating] { choose(rating); }));
    }
    add_status();
    ring.push_back(add_button(QStringLiteral("SkipConfidence"), tr8(SKIP_RATING),
                              [this] { record_and_close(QStringLiteral("skip")); }, QUIET));
    finish_page();
    set_ring(ring, false);
    // The first entry is the start button, so Enter or Space works without a mouse.
    focus_at_frame_end(ring.front());
}

void ChapterConfidence::build_guidance() {
    if (_closing || ChapterConfidenceStore::owner_key(_host) != _owner) return;
    // Remembered after the page is gone: start_check() then no longer stores a "test" decision,
    // and open_lesson() may tell a lesson not to ask again.
    _guidance_shown = true;
    clear_page();
    add_label(tr8(GUIDANCE_HEADING), 23);
    if (!_title.isEmpty()) add_label(_title, 18);
    add_label(tr8(GUIDANCE_NOTE), 16, true);
    // The rating is tested before the host, so a learner who chose 3 in a lesson gets the practice
    // text, not the lesson steps. Skill and chain hosts do not use this choice; skill_guidance()
    // picks its own text.
    const char* steps = _rating >= 2              ? STEPS_PRACTICE
                        : _kind == Host::Guided   ? STEPS_GUIDED
                        : _kind == Host::Lesson   ? STEPS_LESSON
                                                  : STEPS_GENERAL;
    std::vector<QWidget*> ring;
    if (_kind == Host::Skill || _kind == Host::Chain) {
        skill_guidance(ring);
    } else if (_kind == Host::Guided) {
        add_label(tr8(steps), 17);
        ring.push_back(add_button(QStringLiteral("GuidanceContinue"), tr8(CONTINUE_STEP), [this] {
            if (may_act()) close_prompt();
        }, PRIMARY));
    } else if (_kind == Host::Lesson) {
        add_label(tr8(steps), 17);
        ring.push_back(add_button(QStringLiteral("GuidanceLesson"), tr8(OPEN_PRESENTER), [this] { lesson_guidance(); },
                                  PRIMARY));
    } else {
        add_label(tr8(steps), 17);
        const bool review = _chapter.startsWith(QLatin1String(REVIEW_PREFIX));
        // A lesson opens through the lesson overlay; without it there is nothing to offer.
        const QString lesson = ScreenRegistry::instance().exists(LESSON_GATE)
                                   ? StudyAdvice::lesson_file(_host, _level, _chapter, _title)
                                   : QString();
        if (!lesson.isEmpty())
            ring.push_back(add_button(QStringLiteral("GuidanceLesson"), tr8(OPEN_LESSON),
                                      [this, lesson] { open_lesson(lesson); }, PRIMARY));
        else
            add_label(tr8(NO_LESSON), 15, true);
        ring.push_back(add_button(QStringLiteral("GuidancePractice"), tr8(CHAPTER_QUESTIONS), [this, review] {
            // A review has no chapter of its own to check, so the prompt closes and the host's
            // questions go on.
            if (!review) return start_check();
            if (may_act()) close_prompt();
        }, lesson.isEmpty() ? PRIMARY : SECONDARY));
    }
    add_status();
    ring.push_back(add_button(QStringLiteral("GuidanceSkip"), tr8(SKIP_GUIDANCE), [this] {
        if (may_act()) close_prompt();
    }, QUIET));
    finish_page();
    set_ring(ring, true);
    // The focus starts on the scroll view and not on a button, so the arrow keys first scroll the
    // explanation.
    focus_at_frame_end(_scroll);
}

// A chain host has one fixed skill, and a skill host names its own in a property. Other hosts give
// an empty id, which matches none of the skill tests.
QString ChapterConfidence::skill() const {
    if (_kind == Host::Chain) return QString::fromLatin1(CHAIN_SKILL);
    if (_kind == Host::Skill && _host) return _host->property("skill_id").toString();
    return {};
}

// Fraction beginners and the 2AS skills with worked steps start with concrete questions.
bool ChapterConfidence::beginner_skill() const {
    // The same id can count at one level and not at another: p_linear does at 4AM but not at 1AS.
    // For 2AS the service decides, and if it cannot be called the answer is no.
    const QString id = skill();
    if (_level == QLatin1String("4AM"))
        return QStringList{"p_linear", "p_thales", "p_thales_converse", "p_fractions"}.contains(id);
    if (_level == QLatin1String("1AS")) return id == QLatin1String("p_fractions");
    if (_level == QLatin1String("3AS")) return id == QLatin1String("base_fractions");
    if (_level != QLatin1String("2AS")) return false;
    QVariant has;
    return MetaCall::call(Services::find(QStringLiteral("Beginner2AS")), "has", {id}, &has) && has.toBool();
}

// The written module the skill steps point to, when the learner may open it.
QString ChapterConfidence::written_module() const {
    // Both Thales skills share one module. An empty result covers two cases, no module for the
    // skill and a module this learner may not open, and callers treat them alike.
    const QString id = skill();
    QString module;
    if (id == QLatin1String(CHAIN_SKILL)) module = QStringLiteral("chain_3as");
    else if (id == QLatin1String("limit_rational")) module = QStringLiteral("limits_infinity_3as");
    else if (id == QLatin1String("p_linear")) module = QStringLiteral("equations_4am");
    else if (id == QLatin1String("p_thales") || id == QLatin1String("p_thales_converse")) module = QStringLiteral("thales_4am");
    return !module.isEmpty() && GuidedStepsCatalog::eligible(_host, module) ? module : QString();
}

void ChapterConfidence::add_formula(const QString& tex) {
    // Blank rules and examples from the library leave no empty row on the page.
    if (tex.trimmed().isEmpty()) return;
    auto* formula = new MathTeXLabel(_list);
    formula->font_size = int(std::round(20.0 * _unit));
    formula->clear_radical = true;
    formula->compact_accent_bars = _level == QLatin1String("2AS");
    formula->set_source(tex);
    _column->addWidget(formula);
    formula->show();
}

// Writes the explanation for the current skill, then adds the buttons that lead on from it. The
// text comes from the first case that fits: a high rating, the chain skill, a skill the library
// does not accept, fractions, worked 2AS steps, or the library's rule and example. Buttons are
// pushed in page order, because that is also their key order.
void ChapterConfidence::skill_guidance(std::vector<QWidget*>& ring) {
    const QString id = skill();
    QObject* library = Services::find(QStringLiteral("AdaptiveSkillLibrary"));
    QVariant eligible;
    // The chain skill has its own text here, so it does not need the library to accept it.
    const bool known = id == QLatin1String(CHAIN_SKILL) ||
                       (MetaCall::call(library, "eligible", {QVariant::fromValue<QObject*>(_host.data()), id}, &eligible) &&
                        eligible.toBool());
    // The level is tested with the id, since the foundation example is meant for base_fractions at
    // 3AS and p_fractions at 4AM or 1AS.
    const bool fractions = (_level == QLatin1String("3AS") && id == QLatin1String("base_fractions")) ||
                           ((_level == QLatin1String("4AM") || _level == QLatin1String("1AS")) && id == QLatin1String("p_fractions"));
    QString written;
    if (_rating >= 2) {
        add_label(tr8(STEPS_PRACTICE), 17);
    } else if (id == QLatin1String(CHAIN_SKILL)) {
        add_label(QStringLiteral("١. حدّد الدالة الداخلية u، ثم اشتقها."), 17);
        add_formula(QStringLiteral("$u(x)=x^2+1,\\quad u'(x)=2x$"));
        add_label(QStringLiteral("٢. اشتق القوة واضرب في مشتقة الدالة الداخلية."), 17);
        add_formula(QStringLiteral("$((x^2+1)^2)'=2(x^2+1)\\cdot 2x$"));
        add_label(QStringLiteral("٣. جرّب مسألة أخرى: اكتب كل خطوة وتحقق منها."), 17);
        written = written_module();
    } else if (!known) {
        add_label(tr8(STEPS_GENERAL), 17);
    } else {
        QVariant entry;
        MetaCall::call(library, "entry", {id}, &entry);
        const QString rule = entry.toMap().value(QStringLiteral("rule")).toString();
        const QString example = entry.toMap().value(QStringLiteral("correct_example")).toString();
        QVariant steps;
        // Needs a successful call and at least one text step. Otherwise the page falls back to the
        // rule and the example, not to a heading with nothing under it.
        const bool worked = _level == QLatin1String("2AS") &&
                            MetaCall::call(Services::find(QStringLiteral("Beginner2AS")), "steps", {id}, &steps) &&
                            !texts_of(steps).isEmpty();
        if (fractions) {
            add_label(QStringLiteral("١. مثال: نجمع نصفًا وثلثًا. المقامان مختلفان؛ نختار ٦ لأنه يقبل القسمة على ٢ و٣."), 17);
            add_formula(QStringLiteral("$\\dfrac{1}{2}=\\dfrac{3}{6}\\quad , \\quad \\dfrac{1}{3}=\\dfrac{2}{6}$"));
            add_label(QStringLiteral("٢. صار المقام نفسه: نجمع البسطين ونبقي المقام كما هو."), 17);
            add_formula(QStringLiteral("$\\dfrac{3}{6}+\\dfrac{2}{6}=\\dfrac{5}{6}$"));
            if (id == QLatin1String("p_fractions")) {
                add_label(QStringLiteral("٣. في القسمة نضرب في مقلوب الكسر الثاني غير الصفري. مثلًا مقلوب الثلث هو ٣."), 17);
                add_formula(QStringLiteral(
                    "$\\dfrac{1}{2}\\div\\dfrac{1}{3}=\\dfrac{1}{2}\\times\\dfrac{3}{1}=\\dfrac{3}{2}$"));
                add_label(QStringLiteral("٤. الآن جرّب الجمع والقسمة بالتدريج، واستعمل التلميح متى احتجت."), 17);
            } else {
                add_label(QStringLiteral("٣. عندما يكون المقامان متساويين من البداية، نجمع البسطين مباشرة. جرّب مثالًا بسيطًا بنفسك."), 17);
            }
        } else if (worked) {
            add_label(QStringLiteral("١. مثال محلول خطوة بخطوة:"), 17);
            for (const QString& step : texts_of(steps)) add_formula(step);
            if (!rule.trimmed().isEmpty()) {
                add_label(QStringLiteral("٢. الفكرة العامة:"), 17);
                add_formula(rule);
            }
        } else {
            if (!rule.trimmed().isEmpty()) {
                add_label(QStringLiteral("١. الفكرة:"), 17);
                add_formula(rule);
            } else {
                add_label(QStringLiteral("١. اقرأ معطيات السؤال وحدد ما يُطلب منك."), 17);
            }
            if (!example.trimmed().isEmpty()) {
                add_label(QStringLiteral("٢. راجع هذا المثال:"), 17);
                add_formula(example);
            } else {
                add_label(QStringLiteral("٢. في التدريب، افتح التلميح عند الحاجة واقرأ التصحيح بعد الإجابة."), 17);
            }
        }
        // The fraction texts end with an invitation of their own, so a further step 3 would break
        // their numbering.
        if (!fractions) add_label(tr8(TRY_NEW), 17);
        written = written_module();
    }

    // The Thales module is only related to the skill, so it gets a note, and linked lessons are
    // still looked for beside it.
    const bool thales = written == QLatin1String("thales_4am");
    if (!written.isEmpty()) {
        if (thales) add_label(tr8(THALES_NOTE), 15, true);
        ring.push_back(add_button(QStringLiteral("GuidanceWritten"), tr8(thales ? OPEN_THALES : OPEN_WRITTEN),
                                  [this, written] { open_written(written); }, PRIMARY));
    }
    QList<QVariantMap> lessons;
    // Lessons open through the overlay screen, so without it the lookup is skipped and the list
    // stays empty.
    if ((written.isEmpty() || thales) && ScreenRegistry::instance().exists(LESSON_GATE)) {
        QVariant found;
        if (MetaCall::call(Services::find(QStringLiteral("PathLearningResources")), "lessons",
                           {QVariant::fromValue<QObject*>(_host.data()), id}, &found))
            for (const QVariant& item : found.toList()) {
                const QVariantMap lesson = item.toMap();
                // An entry without a file could not be opened, so it does not count towards the
                // three shown or the note about more.
                if (!lesson.value(QStringLiteral("file")).toString().isEmpty()) lessons << lesson;
            }
    }
    if (written.isEmpty()) {
        add_label(tr8(lessons.isEmpty() ? NO_WRITTEN_NOR_LESSON : NO_WRITTEN_LESSONS), 15, true);
        if (lessons.isEmpty() && _level == QLatin1String("3AS") && id == QLatin1String("base_fractions"))
            add_label(tr8(FRACTIONS_NO_LESSON), 15, true);
    }
    // With five lessons found, three get a button and the rest are covered by the note below.
    for (int i = 0; i < std::min<int>(3, int(lessons.size())); ++i) {
        const QString file = lessons[i].value(QStringLiteral("file")).toString();
        ring.push_back(add_button(QStringLiteral("GuidanceRelatedLesson"),
                                  tr8(RELATED_LESSON) + lessons[i].value(QStringLiteral("title")).toString(),
                                  [this, file] { open_lesson(file); }));
    }
    if (lessons.size() > 3) add_label(tr8(MORE_LESSONS), 15, true);
    // Only one button is primary: this one gives way when a written module is offered.
    ring.push_back(add_button(QStringLiteral("GuidancePractice"), tr8(SKILL_PRACTICE), [this] { start_check(); },
                              written.isEmpty() ? PRIMARY : SECONDARY));
}

// Shows advice from stored results if there is some for this chapter, and otherwise falls back to
// what the learner said about their own level. It can replace the page of an open prompt, so it
// clears the column first.
void ChapterConfidence::build_plan() {
    if (!may_act()) return;
    clear_page();
    add_label(tr8(PLAN_HEADING), 23);
    if (!_title.isEmpty()) add_label(_title, 18);

    const json stored = ChapterConfidenceStore::load_rating(_host, _level, _chapter);
    const json advice = StudyAdviceStore::load_rows(_host);
    json rows = json::array();
    // The stored advice covers more than this chapter, so rows of other modules are removed before
    // ranking and cannot win.
    for (const json& row : advice.at("rows"))
        if (text_of(row, "module") == _chapter) rows.push_back(row);
    const json ranked = StudyAdvice::ranked(rows, Clock::instance().unix_seconds());
    const json& data = stored.at("data");
    if (!ranked.empty()) {
        // Only the first ranked row is shown, as the one next step.
        const json& best = ranked.front();
        add_label(tr8(PLAN_FROM) + text_of(best, "topic"), 16, true);
        add_label(text_of(best, "heading"), 18);
        add_label(text_of(best, "reason"), 15);
        for (const json& step : best.value("steps", json::array()))
            if (step.is_string()) add_label(QStringLiteral("• ") + QString::fromStdString(step.get<std::string>()), 15);
    } else if (stored.at("ok") != true) {
        add_label(tr8(PLAN_ROW_UNREADABLE), 16);
    } else if (data.value("kind", "") == "self_report") {
        const double rating = data.value("rating", 0.0);
        // Ratings split as on the guidance page: 2 and 3 suggest practice, while 0 and 1 suggest
        // the explanation first.
        add_label(tr8(PLAN_SELF_REPORT) + tr8(rating >= 2 ? PLAN_PRACTICE : PLAN_BASICS), 16);
    } else if (data.value("decision", "") == "test") {
        add_label(tr8(PLAN_TEST_PENDING), 16);
    } else {
        add_label(tr8(PLAN_NO_LEVEL), 16);
    }
    // Added below whichever text was chosen above, since the rating and the advice are read
    // separately and one can fail without the other.
    if (advice.at("ok") != true) add_label(tr8(PLAN_ADVICE_UNREADABLE), 15, true);

    QAbstractButton* reassess = add_button(QStringLiteral("ReassessTopic"), tr8(REASSESS), [this] {
        if (!may_act()) return;
        // Back to unrated, the value that start_check() tests for. The stored answer stays until a
        // new one is saved.
        _rating = -1;
        build_first_page();
    }, PRIMARY);
    add_status();
    add_button(QStringLiteral("CloseTopicPlan"), tr8(CLOSE_PLAN), [this] {
        if (may_act()) close_prompt();
    });
    finish_page();
    // An empty ring leaves Tab to Qt's normal order on this page.
    set_ring({}, false);
    focus_at_frame_end(reassess);
}

// --- actions -----------------------------------------------------------------------------------

bool ChapterConfidence::may_act() const {
    // The prompt outlives the frame it was made in, so the host may have gone or another learner
    // may have signed in. Comparing keys at each action keeps one learner's answer out of
    // another's record.
    return !_closing && _host && ChapterConfidenceStore::owner_key(_host) == _owner;
}

void ChapterConfidence::choose(int rating) {
    if (!may_act()) return;
    // Saved before moving on. If that fails, the page stays as it is with a message, and the
    // learner can try again or skip.
    if (!ChapterConfidenceStore::save(_host, _owner, _level, _chapter, rating)) {
        set_status(tr8(RATING_FAILED));
        return;
    }
    _acknowledged = true;
    _rating = rating;
    build_guidance();
}

void ChapterConfidence::start_check() {
    if (!may_act()) return;
    // The adaptive screens run their own questions instead of the chapter check.
    if (MetaCall::has_method(_host, "_show_next") && MetaCall::has_method(_host, "_summary")) return start_own_questions();
    // Tested before anything is stored, so a chapter without a check does not leave a "test"
    // decision behind.
    if (StudyAdvice::cards(_host, _level, _chapter).empty()) {
        set_status(tr8(NO_CHECK));
        return;
    }
    // Asked for a check before rating: that choice is the answer kept.
    if (_rating < 0 && !_guidance_shown && !record(QStringLiteral("test"))) return;
    if (StudyAdvice::start_check(this, _level, _chapter, tr8(CHECK_TITLE))) close_prompt();
    else set_status(tr8(NO_CHECK));
}

void ChapterConfidence::start_own_questions() {
    if (_rating < 0 && !_guidance_shown && !record(QStringLiteral("test"))) return;
    // Only a learner who came through the guidance of a beginner skill gets the easier start. The
    // properties are set before _show_next so that they are in place when the question is
    // requested.
    if (_guidance_shown && _kind == Host::Skill && beginner_skill())
        if (QObject* model = member_object(_host, "model")) {
            model->setProperty("prefer_concrete_start", true);
            model->setProperty("beginner_level", _level);
        }
    MetaCall::call(_host, "_show_next");
    close_prompt();
}

void ChapterConfidence::open_written(const QString& module) {
    if (!may_act()) return;
    // Checked again at the press, because access can change while the page is open.
    if (!GuidedStepsCatalog::eligible(_host, module)) {
        set_status(tr8(WRITTEN_GONE));
        return;
    }
    // The choice passes to the next screen through static members, so they must be set before the
    // scene changes. The old module is kept to be put back if the change fails.
    const QString before = GuidedStepsScreen::selected_module;
    GuidedStepsScreen::selected_module = module;
    GuidedStepsScreen::requested_action.clear();
    GuidedStepsScreen::requested_context.clear();
    // The learner has just answered here, so the steps screen is told not to ask once more. A
    // failed change clears the flag, or it would silence a later visit.
    GuidedStepsScreen::skip_confidence_once = true;
    auto* navigation = Services::get<BackButtonManager>(QStringLiteral("BackButton"));
    if (navigation && navigation->change_scene(GuidedStepsScreen::PATH) == NavStatus::Success) {
        close_prompt();
        return;
    }
    GuidedStepsScreen::selected_module = before;
    GuidedStepsScreen::skip_confidence_once = false;
    set_status(tr8(WRITTEN_FAILED));
}

bool ChapterConfidence::record(const QString& decision) {
    if (!may_act()) return false;
    if (!ChapterConfidenceStore::save_decision(_host, _owner, _level, _chapter, decision)) {
        set_status(tr8(DECISION_FAILED));
        return false;
    }
    // Marks the prompt as answered, so close_prompt() does not store a skip over this decision.
    _acknowledged = true;
    return true;
}

void ChapterConfidence::record_and_close(const QString& decision) {
    // If the decision could not be stored, the prompt stays open and shows the message from
    // record().
    if (record(decision)) close_prompt();
}

void ChapterConfidence::lesson_guidance() {
    if (!may_act()) return;
    QWidget* presenter = member(_host, "_guided");
    // A presenter that is already live is left alone, so the learner keeps their place; it is
    // opened only when absent or about to be freed.
    if (!presenter || Node::is_queued_for_deletion(presenter)) MetaCall::call(_host, "_open_guided", {false});
    close_prompt();
}

void ChapterConfidence::open_lesson(const QString& lesson_file) {
    if (!may_act()) return;
    QWidget* gate = ScreenRegistry::instance().instantiate(LESSON_GATE);
    // Without a gate the prompt stays open, so the learner still has the other choices.
    if (!gate) return;
    gate->setParent(_host);
    gate->setGeometry(_host->rect());
    gate->show();
    gate->raise();
    // The new gate is raised as a child of the host, after which the layers are put back in their
    // order.
    Layer::restack(_host);
    // A 2AS learner who has just been guided here is not asked again by the lesson itself.
    const bool skip_confidence = _level == QLatin1String("2AS") && _guidance_shown;
    MetaCall::call(gate, "open", {lesson_file, QString(), skip_confidence});
    close_prompt();
}

// The one way out for Back, the buttons and open(). It stores a skip if needed, hides the prompt,
// gives the focus back and queues the deletion; the object still exists when it returns, so
// callers can finish.
void ChapterConfidence::close_prompt() {
    // Several routes can reach this in one frame, and a second pass must not save or queue the
    // deletion again.
    if (_closing) return;
    // Closed without an answer: kept as a skip for the same learner only; a failure still closes.
    if (!_acknowledged && !_owner.isEmpty() && ChapterConfidenceStore::owner_key(_host) == _owner)
        ChapterConfidenceStore::save_decision(_host, _owner, _level, _chapter, QStringLiteral("skip"));
    _closing = true;
    // A prompt made for the same chapter later in this frame can now take the name. open() may
    // have renamed this one already.
    if (objectName() == NAME) setObjectName(QString::fromLatin1(CLOSED_NAME));
    hide();
    // The earlier control may have been deleted or hidden while the prompt was up; then the focus
    // is not forced anywhere.
    if (_previous_focus && _previous_focus->isVisible()) _previous_focus->setFocus(Qt::OtherFocusReason);
    Node::queue_free(this);
}
