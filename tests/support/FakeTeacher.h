#pragma once
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QWidget>
#include <functional>

// Stands in for the AI teacher's service: a key or none, busy or not, and every grading request
// kept; the test answers a request by emitting grading_completed itself, or asks the fake to
// answer at once (as the real service does when it refuses).
class FakeAI : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString DAILY_LIMIT_MESSAGE MEMBER daily_limit_message)
public:
    struct Request {
        QString statement, answer;
        double max_points;
        QString reference;
    };
    bool key = true;
    bool busy = false;
    QString daily_limit_message = QStringLiteral("أحسنت المحاولة اليوم. راجع التصحيح على مهلك، وعد غدًا لمحاولة جديدة.");
    std::vector<Request> requests;
    std::function<void(FakeAI&)> answer_at_once;  // runs inside grade_text

    Q_INVOKABLE bool has_key() const { return key; }
    Q_INVOKABLE bool is_busy() const { return busy; }
    Q_INVOKABLE void grade_text(const QString& statement, const QString& answer, double max_points,
                                const QString& reference = QString()) {
        requests.push_back({statement, answer, max_points, reference});
        if (answer_at_once) answer_at_once(*this);
    }

    // Photo corrections asked of it; the test answers with analysis_completed. A request it takes
    // keeps it busy, as the real one; one it refuses (no image) leaves it free, with no answer.
    int photo_requests = 0;
    Q_INVOKABLE void request_gemini_analysis(const QImage& image) {
        if (image.isNull()) return;
        ++photo_requests;
        busy = true;
    }

signals:
    void correction_started();
    void grading_completed(bool success, double score, const QString& feedback);
    void analysis_completed(bool is_correct, int xp_reward, const QString& message);
};

// Stands in for the daily AI budget: an owner and the attempts left, both set by the test.
class FakeTeacherBudget : public QObject {
    Q_OBJECT
public:
    QString owner_key = QStringLiteral("owner-a");
    int left = 2;
    int asked = 0;
    Q_INVOKABLE QString owner(QObject* root) const { return owner_key; }
    Q_INVOKABLE int remaining(QObject* root) {
        ++asked;
        return left;
    }
};

// Stands in for the smart-teacher panel: remembers how it was set up.
class FakeSmartTeacher : public QWidget {
    Q_OBJECT
public:
    QVariantList setup_args;
    int setups = 0;
    Q_INVOKABLE void setup(const QString& statement, const QString& reference_solution, const QString& exercise_id = QString()) {
        ++setups;
        setup_args = {statement, reference_solution, exercise_id};
    }
};
