#pragma once
#include "engine/Screen.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QVariantMap>
#include <QVector>
#include <vector>

class QVBoxLayout;

// The learner's progress on one page: key figures, the learning plan, the next study step, XP per
// day, accuracy per chapter, the cards that need revision and the reviews due. Computed once when
// it opens; it writes nothing.
class StudentDashboard : public Screen {
    Q_OBJECT
public:
    static inline const QString CATALOG = QStringLiteral("ported/ALL");
    static constexpr int DAYS = 14;
    static constexpr int DAY = 86400;
    static constexpr int SHORT_LIMIT = 60;

    struct ChapterRow {
        QString title;
        qint64 seen = 0, correct = 0;
        double accuracy() const { return seen > 0 ? double(correct) / seen : 0.0; }
    };
    struct WeakRow {
        QString card_id, question, reason;
        double accuracy = 0, score = 0;
    };

    // XP per local day, 13 days ago first and today last.
    static QVector<int> xp_series(const QVariantMap& xp_by_day, const QDate& today);
    // Reviews due per local day, today first: a card due at or before today's end counts on day 0,
    // one due after the 14th local day is not counted.
    static QVector<int> due_series(const std::vector<double>& due_instants, const QDate& today);
    static QStringList day_labels(const QDate& first);
    static QString band(double ratio);  // "green", "amber" or "red"
    static QColor band_colour(double ratio);
    static QString short_question(const QString& question);
    static QString percent_text(double ratio);  // whole percent, halves away from zero
    // From the review records, the general deck's content-filtered cards of the learner's year.
    static std::vector<ChapterRow> accuracy_rows();
    static std::vector<WeakRow> weak_rows(int limit = 10);

    explicit StudentDashboard(QWidget* parent = nullptr);

protected:
    void ready() override;

private:
    void build();
    void add_key_figures(QVBoxLayout* column);
    void add_plan(QVBoxLayout* column);
    void add_next_step(QVBoxLayout* column);
    void add_accuracy(QVBoxLayout* column);
    void add_weak_cards(QVBoxLayout* column);
    QWidget* chart(const QVector<int>& series, const QStringList& labels, const QColor& colour, const char* name);
    QWidget* section_card(QVBoxLayout* column, const QString& heading, QVBoxLayout** inside);
    double _unit = 1.0;
};
