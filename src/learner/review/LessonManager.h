#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <nlohmann/json_fwd.hpp>

#include <memory>

// Loads the packaged lesson documents (lessons/<file>.json, one JSON object each) and keeps every
// document it has loaded for the life of the app.
class LessonManager : public QObject {
    Q_OBJECT
public:
    static const QString LESSONS_DIR;  // "lessons/"
    static constexpr qint64 MAX_LESSON_BYTES = 4 * 1024 * 1024;  // a longer lesson file is refused

    explicit LessonManager(QObject* parent = nullptr);
    ~LessonManager() override;

    // The document, shared with the cache (read only), or an empty object. Failures are not cached.
    const nlohmann::json& load_lesson(const QString& lesson_file);
    const nlohmann::json& get_sections(const QString& lesson_file);    // an empty list when absent
    const nlohmann::json& get_objectives(const QString& lesson_file);  // an empty list when absent
    const nlohmann::json& get_practice(const QString& lesson_file);    // an empty object when absent
    Q_INVOKABLE QStringList list_lessons() const;

    int file_reads() const;

private:
    struct State;
    std::unique_ptr<State> _s;
};
