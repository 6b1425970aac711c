#pragma once
#include "engine/Screen.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <nlohmann/json_fwd.hpp>

#include <memory>

class GuidedLessonOverlay;
class KitButton;
class QFont;
class QLabel;
class QVBoxLayout;

// Shows one lesson document, either told step by step by the guided presenter or as a reading
// view of coloured panels, offers its practice set and lets the chapter self-assessment ask about
// it. A screen of its own or embedded in a host (the lesson overlay, the practice flow), which
// hears practice_requested. Colours and the UI unit are those of the moment it is built.
class LessonScreen : public Screen {
    Q_OBJECT
    // Read by name by the self-assessment, which places its shortcut by them.
    Q_PROPERTY(QWidget* _guided READ guided_widget)
    Q_PROPERTY(QWidget* _content READ content)
    Q_PROPERTY(QString lesson_file MEMBER lesson_file)
public:
    static inline const QString PATH = QStringLiteral("ui/LessonScreen");
    static inline const QString LOAD_FAILED = QStringLiteral("تعذّر تحميل الدرس.");
    static inline const QString EXPLAIN = QStringLiteral("اشرح لي خطوة بخطوة");
    static inline const QString PRACTICE = QStringLiteral("تدرّب الآن");
    static inline const QString OBJECTIVES = QStringLiteral("الأهداف");
    static inline const QString SUMMARY = QStringLiteral("الخلاصة");
    static inline const QString MINUTES = QStringLiteral("%1 دقائق");
    static inline const QString META_JOIN = QStringLiteral("  •  ");
    static inline const QColor GOLD{0xA9, 0x76, 0x1C};
    static inline const QColor GREEN{0x2E, 0x7D, 0x5B};
    static inline const QColor HOVER{0x34, 0x66, 0xA6};
    static inline const QColor PRESSED{0x1E, 0x42, 0x72};
    static const QColor SECTION_ACCENTS[4];
    static constexpr int BORDER = 5;

    explicit LessonScreen(QWidget* parent = nullptr);
    ~LessonScreen() override;

    // Settings: the lesson shown as soon as the reader starts, and the title label, the content
    // column and the practice button, each a path of direct children from the reader or a name
    // found anywhere below it; a missing one is skipped.
    QString lesson_file;
    QString title_label = QStringLiteral("TitleLabel");
    QString content_container = QStringLiteral("Content");
    QString practice_button = QStringLiteral("PracticeButton");

    // Replaces whatever lesson was shown; opens the presenter unless start_guided is false.
    Q_INVOKABLE void show_lesson(const QString& file, bool start_guided = true, bool ask_confidence = true);
    Q_INVOKABLE void _open_guided(bool play_sound = true);
    void _show_reading();
    void _on_practice_pressed();

    // A box with the background and a 5-wide accent border on the leading (right) edge; the
    // panel's lines go into the column it returns.
    QWidget* _panel(QWidget* parent, const QColor& background, const QColor& accent);
    // One line of lesson text into parent's column: typeset maths, else a right-to-left rich-text line.
    QWidget* _lbl(QWidget* parent, const QString& text, int size, const QColor& colour);
    // A label font that can show Arabic punctuation and the double-struck letters, else the app's.
    static QFont _guard_font(const QFont& font);

    const nlohmann::json& lesson_data() const { return *_lesson_data; }
    const nlohmann::json& practice() const { return *_practice; }
    GuidedLessonOverlay* guided() const;
    QWidget* guided_widget() const;
    QWidget* content() const;
    bool reading_built() const { return _reading_built; }
    int generation() const { return _generation; }
    QColor text_colour() const { return _text; }
    QColor muted_colour() const { return _muted; }

signals:
    void practice_requested(const QVariantMap& practice);

protected:
    void ready() override;
    void showEvent(QShowEvent* e) override;

private:
    void _build_layout();
    void _clear_content();
    void _install_shortcut();
    QString _chapter() const;
    QWidget* _margin() const;
    QLabel* _title() const;
    KitButton* _practice_button() const;
    double _unit() const;
    int _px(int size) const;
    void _style_button(KitButton* button, const QColor& background, const QColor& pressed);

    std::unique_ptr<nlohmann::json> _lesson_data;
    std::unique_ptr<nlohmann::json> _practice;
    QPointer<GuidedLessonOverlay> _guided;
    bool _reading_built = false;
    int _generation = 0;
    bool _light = true;
    QColor _text, _muted;
};
