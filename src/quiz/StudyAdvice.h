#pragma once
#include <QString>
#include <nlohmann/json_fwd.hpp>

class QObject;

// Study advice drawn from the answers of the flashcard round quizzes: counts per module and topic
// of what the answers prove, one proposed next step per row, the cards of the short chapter check,
// the lesson of a chapter and the start of a chapter check. No state of its own.
//
// A study answer event is an object with `id`, `module`, `topic`, `fingerprint`, `correct`,
// `assisted`, `skipped`, `familiar`, `stage` and `options_count`. A row holds `module`, `topic`,
// the counters `total`, `skipped`, `assisted`, `limited`, `independent`, `correct`, `wrong`,
// `basic_wrong`, `fresh`, `fresh_correct` and `updated_at` (Unix seconds). A proposal is a row
// with `action`, `priority`, `heading`, `reason` and `steps` added.
class StudyAdvice {
public:
    static constexpr qint64 DAY = 86400;
    static constexpr qint64 WINDOW = 30 * DAY;  // rows older than this no longer advise
    static const QString CHECK_SCREEN;          // "core/ChapterCheckGame"

    // The events counted into rows (first answer per card and per question text), then ranked.
    static nlohmann::json summarize(const nlohmann::json& events, qint64 now);
    static nlohmann::json proposal(const nlohmann::json& row, qint64 now);
    // The rows of the last 30 days as proposals, best first.
    static nlohmann::json ranked(const nlohmann::json& rows, qint64 now);

    // The valid four-option cards of one module for the learner's own year; empty when the request
    // does not fit the learner.
    static nlohmann::json cards(const QObject* root, const QString& level, const QString& module);
    // Hands a chapter check request to the check screen and opens it; false, with the pending
    // request as it was, when there are no cards or the screen cannot be opened.
    static bool start_check(QObject* owner, const QString& level, const QString& module, const QString& title);
    // The name of the lesson document of the chapter, or "".
    static QString lesson_file(const QObject* root, const QString& level, const QString& module, const QString& topic);
};
