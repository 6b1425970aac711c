#pragma once
#include "engine/Screen.h"

#include <QPointer>
#include <QString>
#include <memory>
#include <nlohmann/json_fwd.hpp>

class QLabel;

// Up to ten of the learner's weakest cards with their answers, read once when the screen opens,
// and on request a printable HTML sheet of them written to the device (one per day, a second
// export replacing the first) and opened with the system. It changes no learner data.
class WeeklyRevisionScreen : public Screen {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("ui/WeeklyRevisionScreen");
    static constexpr int N = 10;
    static inline const QString EMPTY =
        QStringLiteral("لا توجد بيانات كافية بعد. تدرّب قليلاً ثمّ عُد لإنشاء ورقة المراجعة.");
    static inline const QString SAVED = QStringLiteral("✔ تم الحفظ:");
    static inline const QString HOW_TO_PRINT = QStringLiteral("افتح الملف في المتصفّح ثمّ اطبع ← حفظ كـ PDF.");
    static inline const QString NOT_SAVED = QStringLiteral("تعذّر حفظ ورقة المراجعة على الجهاز. لم يُفتح أي ملف.");

    explicit WeeklyRevisionScreen(QWidget* parent = nullptr);
    ~WeeklyRevisionScreen() override;

    // "&", then "<", then ">"; nothing else.
    static QString escape(const QString& text);
    // The profile's name and year joined by " — "; empty without a profile.
    static QString learner_line();
    static QString sheet(const nlohmann::json& rows, const QString& learner, const QString& date);
    static QString sheet_path(const QString& date);  // absolute

    // Writes today's sheet from the rows shown and opens it; true when it was written.
    Q_INVOKABLE bool export_sheet();
    QString status() const;
    int row_count() const;

protected:
    void ready() override;

private:
    void build();
    double _unit = 1.0;
    std::unique_ptr<nlohmann::json> _rows;
    QPointer<QLabel> _status;
};
