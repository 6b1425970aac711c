#pragma once
#include <QObject>
#include <QString>

// The AI teacher's daily budget: LIMIT attempts a day for every account, counted in one small file
// per account under teacher_daily_v2/. No state: the file is read at every check, so a new day or
// another account takes effect at once. A file that fails a check gives no attempts and is never
// repaired or overwritten. The root is taken for callers that hold one; the services are global.
class TeacherDailyBudget {
public:
    static constexpr int LIMIT = 2;
    static constexpr qint64 MAX_BYTES = 1024;
    static constexpr qint64 SEEN_AHEAD_SECONDS = 300;
    static const QString DIRECTORY;  // "teacher_daily_v2"

    struct Record {
        bool ok = false;
        QString owner, day;
        qint64 used = 0, seen = 0;
    };

    // SHA-256 (lowercase hex) of the sign-in identity without year or stream; empty without one.
    static QString owner(const QObject* root = nullptr);
    static Record load_budget(const QObject* root = nullptr);
    static int remaining(const QObject* root = nullptr);
    static bool reserve(const QObject* root = nullptr);

    static QString path_of(const QString& owner);
};

// The budget under the service name "TeacherDailyBudget", for screens that reach it by name.
class TeacherDailyBudgetService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE QString owner(QObject* root) const { return TeacherDailyBudget::owner(root); }
    Q_INVOKABLE int remaining(QObject* root) const { return TeacherDailyBudget::remaining(root); }
    Q_INVOKABLE bool reserve(QObject* root) const { return TeacherDailyBudget::reserve(root); }
};
