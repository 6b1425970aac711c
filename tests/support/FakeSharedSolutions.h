#pragma once
#include "cloud/SharedSolutionsBridge.h"

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

// Stands in for the backend's shared solutions: every fetch is kept until the test answers it (or
// answered at once with the set reply), and every offered solution is recorded.
class FakeSharedSolutions : public QObject, public SharedSolutionsBridge {
    Q_OBJECT
public:
    struct Push {
        QString exercise_id, qhash, solution;
    };
    using Answer = std::function<void(const QString&, const QString&)>;
    bool answer_at_once = false;
    QString solution, qhash;  // the reply to give
    std::vector<QString> fetched;
    std::vector<Answer> waiting;
    std::vector<Push> pushes;

    void fetch_solution(const QString& exercise_id, Answer done) override {
        fetched.push_back(exercise_id);
        if (answer_at_once)
            done(solution, qhash);
        else
            waiting.push_back(std::move(done));
    }
    bool push_solution(const QString& exercise_id, const QString& hash, const QString& text) override {
        pushes.push_back({exercise_id, hash, text});
        return false;
    }
    void answer_all() {
        auto answers = std::move(waiting);
        waiting.clear();
        for (auto& done : answers) done(solution, qhash);
    }
};
