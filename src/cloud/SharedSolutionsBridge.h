#pragma once
#include <QString>
#include <functional>

// What the AI teacher's solution bank needs of the backend: read the shared solution of an
// exercise, and offer one of its own. The backend service implements it; the teacher finds it with
// a dynamic_cast of the service "Backend" and works without it.
class SharedSolutionsBridge {
public:
    virtual ~SharedSolutionsBridge() = default;
    // Answers once, later or at once: the shared solution and the statement hash it was written
    // for, or an empty solution when there is none or the read failed.
    virtual void fetch_solution(const QString& exercise_id,
                                std::function<void(const QString& solution, const QString& qhash)> done) = 0;
    // Offers a solution without waiting; false when nothing was sent.
    virtual bool push_solution(const QString& exercise_id, const QString& qhash, const QString& solution) = 0;
};
