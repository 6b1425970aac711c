#pragma once
#include "engine/Screen.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <nlohmann/json_fwd.hpp>
#include <vector>

class ChapterChoice;
class FrameTimer;
class QCheckBox;
class QComboBox;
class QLabel;
class QVBoxLayout;

// The learner's day-by-day study plan of 15 to 60 days: built from the weakest chapters when there
// is none, then lengthened, re-timed, re-ranked, ticked and re-chaptered by the pupil, every change
// written at once for the learner context it opened with. A failed load, a refused save or a
// change of account, year or stream stops edits for the life of the screen.
class StudyPlanScreen : public Screen {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("ui/StudyPlanScreen");
    static inline const QString SAVE_PATH = QStringLiteral("study_plan.json");  // an older, unowned plan
    static inline const QString GENERAL = QStringLiteral("مراجعة عامّة");
    static inline const QString READ_FAILED =
        QStringLiteral("تعذر قراءة الخطة بأمان. لم نستبدل ملفها؛ يمكنك استخدام توصيات المهارات أو الرجوع.");
    static inline const QString SAVE_FAILED =
        QStringLiteral("تعذر حفظ الخطة. أُوقفت التعديلات؛ لم نعرض إنجازًا جديدًا كأنه محفوظ.");
    static inline const QString LEGACY =
        QStringLiteral("الخطة القديمة غير المرتبطة بحساب محفوظة في ملفها. لم ننسبها تلقائيًا إلى هذا الحساب أو الشعبة.");
    static inline const QString CONTEXT_CHANGED =
        QStringLiteral("تغير الحساب أو المستوى أو الشعبة. أُوقفت تعديلات الخطة؛ أعد فتحها للحساب الحالي.");
    static inline const QString SHORTENING_REFUSED =
        QStringLiteral("لا يمكن تقصير الخطة مع حذف أيام منجزة أو اختيارات يدوية. احتفظ بالمدة الحالية.");
    static inline const QString RERANKED =
        QStringLiteral("حُدثت أولوية الأيام غير المنجزة فقط، مع الحفاظ على اختياراتك اليدوية والتواريخ.");

    struct Row {
        int day = 0;
        QString date_key;
        QString module;
        int cards = 0;
        int minutes = 0;
        bool done = false;
        bool manual_module = false;
    };

    explicit StudyPlanScreen(QWidget* parent = nullptr);

    static int cards_for(int minutes);
    // Chapter titles of the revision pool's rows: offered once each in title order, ranked from the
    // weakest (equal mastery keeps title order); the general review when there is none.
    static QStringList available_modules(const nlohmann::json& progress);
    static QStringList ranked_modules(const nlohmann::json& progress);
    static double unit_for(double visible_width, double window_width);

    int days() const { return _days; }
    int minutes() const { return _minutes; }
    QString start_date() const { return _start_date; }
    const std::vector<Row>& plan() const { return _plan; }
    bool edits_allowed() const { return _edits_allowed; }
    QString message() const { return _pending_warning; }
    QStringList module_titles() const { return _module_titles; }

    // The pupil's edits, as the controls make them.
    void change_settings(int days, int minutes);
    Q_INVOKABLE void rerank();
    void set_done(int index, bool done);
    void choose_module(int index, const QString& title);
    // The once-a-second learner check.
    Q_INVOKABLE bool check_learner() { return _current(); }

protected:
    void ready() override;

private:
    bool _current();
    bool _save();
    void _stop(const QString& message);
    void _generate();
    Row _new_row(int index, const QString& module) const;
    nlohmann::json _record() const;
    bool _take(const nlohmann::json& state);

    void _build();
    void _build_rows();
    void _refresh_summary();
    void _show_message(const QString& text);
    void _reset_choices();
    void _show_module(int index);
    int _px(double size) const;

    int _days = 30;
    int _minutes = 15;
    std::vector<Row> _plan;
    QString _start_date;
    QString _owner;
    bool _edits_allowed = true;
    QStringList _module_titles;
    QString _pending_warning;
    double _unit = 1.0;

    QPointer<QLabel> _message;
    QPointer<QLabel> _summary;
    QPointer<QComboBox> _day_choice;
    QPointer<QComboBox> _minute_choice;
    QPointer<QVBoxLayout> _rows;
    std::vector<QPointer<QCheckBox>> _done_boxes;
    std::vector<QPointer<ChapterChoice>> _module_boxes;
    QWidget* _body = nullptr;
    FrameTimer* _learner_check = nullptr;
};
