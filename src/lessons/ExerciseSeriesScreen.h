#pragma once
#include "engine/Screen.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>
#include <nlohmann/json_fwd.hpp>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// The exercise series: long, exam-style exercises of the learner's year grouped by module. One
// scrolling page holds the module list and, in its place, one module's exercises in an easy and a
// hard group; the back key goes from the exercises back to the list, restored where it was left.
// Each exercise card is worked on paper and marked by the learner ("mastered" or "to review");
// the marks feed the review records, XP, badges and the module certificate progress kept by
// SeriesCompletionStore. Packaged data: the module manifest and the long-exercise index beside
// the banks of `flashcards/ported`.
class ExerciseSeriesScreen : public Screen, public BackConsumer {
    Q_OBJECT
    Q_PROPERTY(QWidget* _content READ content)
public:
    static inline const QString PATH = QStringLiteral("ui/ExerciseSeriesScreen");
    static inline const QString BANKS = QStringLiteral("flashcards/ported");
    static inline const QString MANIFEST = QStringLiteral("flashcards/ported/_MODULES.json");
    static inline const QString INDEX = QStringLiteral("flashcards/ported/_LONG_EXERCISES.json");
    static inline const QString SMART_TEACHER_PATH = QStringLiteral("ui/SmartTeacher");
    static inline const QString CERTIFICATE_PATH = QStringLiteral("ui/CertificateScreen");
    static inline const QString SMART_TEACHER_OVERLAY = QStringLiteral("SmartTeacherOverlay");
    static inline const QString COMPLEX_PLANE_OVERLAY = QStringLiteral("ComplexPlaneOverlay");
    static constexpr int CARD_BATCH = 6;
    static constexpr int OVERLAY_LAYER = 200;
    static constexpr qint64 MAX_INDEX_BYTES = 8 * 1024 * 1024;

    struct Reason {
        const char* id;
        const char* button;
    };
    static const Reason REASONS[6];

    explicit ExerciseSeriesScreen(QWidget* parent = nullptr);
    ~ExerciseSeriesScreen() override;

    QWidget* content() const;
    QScrollArea* scroll_view() const { return _scroll; }
    bool module_view_open() const;
    int build_token() const { return _build_token; }
    const QString& certificate_owner() const { return _cert_owner; }

    bool consume_system_back() override;
    // {ok, complete[, done, total, title]}: the one definition of a module's certificate progress.
    Q_INVOKABLE QVariantMap certificate_info(const QString& module, const QString& deck);

    // Learner and data.
    QString year() const;
    QString stream() const;
    QString _exam_style() const;
    nlohmann::json _modules_for_level() const;
    nlohmann::json _load_manifest_entries(const QString& year) const;
    nlohmann::json _scan_entries(const QString& year) const;
    nlohmann::json _long_exercises(const QString& module, const QString& deck);
    nlohmann::json _aggregated_ai(const QString& year, const QString& module);
    static bool _is_hard(const nlohmann::json& card);

    // Views.
    void _show_modules();
    void _show_module_exercises(const QString& module, const QString& deck, const QString& title);

    // The exercise card and its texts.
    static QString _reference_solution(const nlohmann::json& card);
    static QString _format_statement(const QString& raw);
    static QString _break_markers(const QString& piece);
    static QString _break_long_math_list(const QString& piece);
    static QString _safe_sub(const QString& pattern, const QString& text, const QString& replacement);
    static bool _is_linked_statement(const QString& raw);
    static nlohmann::json _argand_from_card(const nlohmann::json& card);
    void _open_smart_teacher(const QString& statement, const QString& reference, const QString& id);
    void _open_complex_plane(const nlohmann::json& figure);

    // Marks and the certificate.
    void _record_self_assessment(const nlohmann::json& card, bool mastered, QWidget* row, QLabel* note,
                                 const QString& module, const QString& deck, const QString& owner);
    void _refresh_certificate_progress(const QString& module, const QString& deck);
    void _open_certificate(const QString& module, const QString& deck);

protected:
    void ready() override;

private:
    struct Saved;
    static void tint(QWidget* kit_button, const QColor& colour);  // text colour in every state
    void clear_column();
    void add_block(QWidget* block);
    QWidget* header_row(const QString& title, bool list);
    QLabel* text_row(const QString& text, int px, const QColor& colour, const QString& name = {});
    QWidget* _module_card(const nlohmann::json& entry);
    QWidget* _exercise_card(int number, const nlohmann::json& card, const QString& module, const QString& deck,
                            const QString& owner, const nlohmann::json& marks);
    struct BuildStep {
        bool card;
        std::function<void()> run;
    };
    void build_batch(std::shared_ptr<const std::vector<BuildStep>> steps, std::size_t from, int token);
    void _show_error_type_picker(const QString& id, QWidget* card, QWidget* row, QLabel* note);
    void _save_error_type(const QString& id, const QString& reason, QWidget* picker, QLabel* note);
    QWidget* overlay(const QString& name, const QString& title, QVBoxLayout** column);

    double _unit = 1.0;
    QColor _accent, _text, _muted, _success, _error;
    QScrollArea* _scroll = nullptr;
    QWidget* _holder = nullptr;       // holds the visible column
    QVBoxLayout* _holder_column = nullptr;
    QPointer<QWidget> _column_widget;
    QVBoxLayout* _column = nullptr;
    std::unique_ptr<Saved> _view_history;
    int _build_token = 0;
    bool _index_read = false;
    std::shared_ptr<const nlohmann::json> _index;
    QString _cert_owner;
    QPointer<QLabel> _progress_label;
};
