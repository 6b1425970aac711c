#pragma once
#include "engine/Screen.h"
#include "engine/StyleBox.h"

#include <QColor>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <array>
#include <functional>
#include <vector>

class QAbstractButton;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class NavIcon;
class Tween;

// The home hub: four right-to-left pages (lessons, exercises, explainers, account) above a bottom
// bar of tabs. A page is built the first time its tab is shown and kept for the instance's life;
// what it shows is read then, apart from the due-review texts that arrive one frame later.
class MainMenu : public Screen {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    // Layout constants, in UI units.
    static constexpr int NAV_H = 72;
    static constexpr double PAGE_MAX_WIDTH = 1120.0;
    static constexpr double PAGE_GUTTER_MOBILE = 16.0;
    static constexpr double PAGE_GUTTER_WIDE = 24.0;
    static constexpr int PAGE_TOP_GAP = 12;
    static constexpr int PAGE_BOTTOM_GAP = 28;
    static constexpr int SECTION_GAP = 16;
    static constexpr int CARD_GAP = 10;
    static constexpr int CARD_RADIUS = 16;
    static constexpr int HERO_RADIUS = 20;
    static constexpr int INNER_RADIUS = 12;
    // In units: the lessons page's cards above its "designed for you" section are taller than this
    // in one column, whoever the learner is.
    static constexpr double FIRST_SCREENFUL_MAX = 1200.0;

    struct Chapter {
        QString id, year, label;
    };
    static const std::vector<Chapter>& CHAPTERS();
    static QString primary_chapter_of(const QString& year);  // YEAR_PRIMARY_CHAPTER, "1as-systems" otherwise
    static QString lesson_of_chapter(const QString& chapter_id);  // CHAPTER_TO_LESSON, empty when none
    static QString level_scene_of(const QString& chapter_id);     // LEVEL_SCENES, else GENERIC_LEVEL
    static inline const QString GENERIC_LEVEL = QStringLiteral("games/level_manager");
    static inline const QString LESSON_GATE = QStringLiteral("ui/LessonGate");
    static inline const QString STUDY_CHOICE = QStringLiteral("ui/StudyChoiceScreen");
    static inline const QString DAILY_CHALLENGE = QStringLiteral("games/daily_challenge/DailyChallengeGame");
    static inline const QString DAILY_REWARDS = QStringLiteral("ui/DailyRewardsScreen");
    static inline const QString EXPLAINER_PLAYER = QStringLiteral("games/explainers/ExplainerPlayer");
    static inline const QString PARENT_SCREEN = QStringLiteral("ui/ParentScreen");

    static inline int _last_tab = 0;  // the tab a new instance opens on, for the app's life

    // The side margin of a page of width w (scrollbar room g) at a unit; the page frame's rule.
    static int page_side_margin(double w, double g, double unit);
    // A label's level heading in the lessons picker.
    static QString _level_label(const QString& level);

    explicit MainMenu(QWidget* parent = nullptr);
    ~MainMenu() override;

    // Colours of this instance, picked for the mode in force when it was made.
    struct Colours {
        QColor page, card, card_hi, stat, accent, accent_hi, red, gold, green, text, mute, border, nav_bg,
            nav_inactive, nav_active, nav_icon_active, nav_pill;
    };
    const Colours& colours() const { return _c; }
    double ui_unit() const { return _ui_unit; }

    // Shell and pages.
    QWidget* page(int tab) const;  // null while not built
    int active_tab() const { return _active; }
    QWidget* content_host() const { return _content_host; }
    void _select_tab(int idx);
    void _on_nav(int idx);
    void _ensure_page(int tab);
    QScrollArea* _new_page();
    static QVBoxLayout* _page_vbox(QWidget* page);
    static QWidget* _page_column(QWidget* page);

    // Builders.
    void _page_header(QVBoxLayout* v, const QString& title, const QString& subtitle);
    void _section(QVBoxLayout* v, const QString& text);
    QAbstractButton* _action_button(QWidget* parent, const QString& label, Action cb, bool gold = false);
    QAbstractButton* _lesson_row(QWidget* parent, const QString& icon, const QString& title, Action cb);
    static constexpr int LESSON_ROWS_PER_FRAME = 6;
    void _add_lesson_rows(QWidget* rows, QVariantList lessons, int from);  // from the next frame on
    int _lesson_rows_batch(QWidget* rows, const QVariantList& lessons, int from);  // now; the next index
    StyleBox _card_style(const QColor& bg, const QColor& border, int radius) const;
    QLabel* _text(const QString& text, int size, const QColor& colour, bool bold = false);
    static void _align_rtl(QLabel* label);
    void _on_action_button(const Action& cb);
    void _change_scene(const QString& path);
    void _click();
    // A launcher whose screen is not built yet says so, briefly, instead of doing nothing.
    static inline const QString COMING_SOON_TEXT = QStringLiteral("هذه الميزة قادمة قريبًا.");
    static constexpr double COMING_SOON_SECONDS = 2.5;
    static constexpr int COMING_SOON_LAYER = 110;  // above the lessons picker
    void _show_coming_soon();
    QWidget* coming_soon_notice() const;  // null until first shown

    // Launchers.
    Chapter _current_year_chapter() const;
    void _launch_chapter(const QString& chapter_id);
    void _on_lessons_pressed();
    QVariantList _gather_lessons();
    void _open_lesson(const QString& lesson_file);  // click, then the lesson gate
    void _on_annales_pressed();
    void _on_arcade_pressed();
    void _on_resume(const QString& chapter_id);  // click, then the resume point or the chapter
    void _resume_or_launch(const QString& chapter_id);
    static QVariantMap _read_lesson_info(const QString& file);
    static QVariantMap _parse_lesson_info(const QString& file, const QByteArray& text);
    static bool lesson_packaged(const QString& file);

    // Explainers, catalog and the due-review counter.
    void _open_explainer(const QString& topic_id);
    void _add_catalog_tools(QWidget* container, const QString& year);
    void _add_catalog_lessons(QWidget* container, const QString& year);
    bool _year_has_catalog_games(const QString& year) const;
    int _due_count();
    void _track_due_text(QWidget* target, const QString& format);
    static QString _content_context();
    int due_cache() const { return _due_cache; }

    // Texts shared by the pages.
    QString _identity_line() const;
    QString _year_label() const;

    // The account page.
    struct FollowUs {
        QString tiktok_url, tiktok_handle, facebook_url;
    };
    static inline const QString FOLLOW_US_FILE = QStringLiteral("follow_us.json");
    static FollowUs _follow_us();  // the packaged follow-us settings; empty fields when unreadable
    QString _theme_label() const;
    void _toggle_theme();
    void _add_audio_controls(QWidget* parent);
    QString _music_label() const;
    QString _effects_label() const;
    void _on_logout_pressed();
    void _do_logout();
    static void _open_social_profile(const QString& url);
    static QString _version_text();

protected:
    void ready() override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct NavItem {
        QAbstractButton* root = nullptr;
        NavIcon* icon = nullptr;
        QLabel* label = nullptr;
        QWidget* pill = nullptr;
        QPointer<Tween> tween;
        int selected = -1;  // -1 until first styled
    };
    struct DueText {
        QPointer<QWidget> holder;
        QString format;
    };

    void _build_shell();
    void _build_bottom_nav();
    NavItem _make_nav_item(const QString& label, int idx);
    void _style_nav_item(NavItem& item, bool selected, bool animate);
    void _animate_page(int idx);
    void _finish_page(QScrollArea* page);  // the closing stretch, card runs in columns, the unit
    void _group_responsive(QWidget* column);
    void _apply_page_frame(QScrollArea* page);
    void _reapply_safe_area();
    void _layout_shell();
    double _safe_bottom() const;
    void _refresh_due_count();
    int _compute_due_count() const;
    void _set_due_text(QWidget* holder, const QString& text);
    void _populate_lessons(QVBoxLayout* list);
    void _show_lesson(const QString& lesson_file);  // the lesson gate, or the notice when it is not built
    QWidget* _add_overlay(const QString& path);
    void _add_catalog_entries(QWidget* container, const QString& year, bool lessons);

    QScrollArea* _build_lessons_page();
    void _build_lessons_rest(QScrollArea* page, bool later);  // the cards below the first screenful
    QScrollArea* _build_exercises_page();
    QScrollArea* _build_animations_page();
    QScrollArea* _build_profile_page();

    // Cards of the lessons page.
    QWidget* _today_session_card();
    QWidget* _daily_focus_mission_card();
    void _daily_reward_button(QWidget* parent);
    QWidget* _feature_card(const QString& title, const QString& text, const QString& button, const QString& target,
                           const QColor& bg, const QColor& border, const QColor& title_colour,
                           const QColor& text_colour, bool wrap_button);
    QWidget* _dream_plan_card();
    QWidget* _route_lab_card();
    QWidget* _escape_classroom_card();
    QWidget* _journey_overview_card();
    QWidget* _journey_path_card();
    QWidget* _journey_step(const QString& marker, const QString& title, const QString& detail, const QString& state,
                           bool last, Action action);
    QWidget* _daily_mission_center();
    QWidget* _mission_row(const QString& icon, const QString& title, const QString& detail, bool done, Action action,
                          const QString& due_format);
    void _open_focus_mode();

    Colours _c;
    double _ui_unit = 1.0;
    std::array<QPointer<QScrollArea>, 4> _pages{};
    int _active = 0;
    QWidget* _backdrop = nullptr;
    QWidget* _content_host = nullptr;
    QWidget* _bottom_nav = nullptr;
    std::vector<NavItem> _nav_items;
    bool _nav_initialized = false;
    bool _started = false;
    double _inset = 0.0;

    QString _lesson_cache_context;
    QVariantList _lesson_entries_cache;

    int _due_cache = -1;
    bool _due_refreshing = false;
    QString _due_context;
    std::vector<DueText> _due_text_bindings;
};
