#pragma once
#include <QString>
#include <QVariantMap>
#include <nlohmann/json_fwd.hpp>

#include <vector>

// The parents' summary of the learner's last seven days of XP and recorded practice. Pure: the
// same inputs always give the same summary, and nothing is read or written.
class ParentProgressSummary {
public:
    static constexpr int MIN_SAMPLE = 5;  // fewer attempts show no percentage
    static inline const QString UNCLASSIFIED = QStringLiteral("وحدة غير مصنّفة");

    struct Row {
        QString title;
        qint64 seen = 0;
        qint64 correct = 0;
        int accuracy = -1;
    };
    struct Summary {
        qint64 xp_week = 0;
        int xp_days = 0;
        qint64 attempts = 0;
        qint64 correct = 0;
        qint64 due = 0;
        int accuracy = -1;
        std::vector<Row> modules;
        QString recommendation;
    };

    // xp_by_day: local day ("yyyy-MM-dd") to XP; records: card id to review record; catalog: the
    // filtered cards, in bank order; local_day: today as "yyyy-MM-dd".
    static Summary build(const QVariantMap& xp_by_day, const nlohmann::json& records, const nlohmann::json& catalog,
                         qint64 now_unix, const QString& local_day);
    static int accuracy(qint64 correct, qint64 attempts);  // -1 below MIN_SAMPLE
};
