#pragma once
#include <QString>
#include <nlohmann/json_fwd.hpp>

class QObject;

// The chapter self-assessment: one small row per learner, school year and chapter, holding the
// learner's own rating (0 to 3) or the choice made instead (skip, practice, test). It only keeps
// the question from being asked twice and seeds the topic plan; nothing else depends on it.
// No state of its own; a row that fails any check is never replaced.
class ChapterConfidenceStore {
public:
    static const QString DIRECTORY;  // "chapter_confidence", in the data folder
    static constexpr qint64 MAX_BYTES = 4096;
    static constexpr int SCHEMA = 1;

    // The learner context key; empty without a profile or an identity.
    static QString owner_key(const QObject* root);
    // <data>/chapter_confidence/<SHA-256 of "owner|level|chapter">.json
    static QString path_for(const QString& owner, const QString& level, const QString& chapter);

    static bool save(const QObject* root, const QString& expected_owner, const QString& level,
                     const QString& chapter, int rating);
    static bool save_decision(const QObject* root, const QString& expected_owner, const QString& level,
                              const QString& chapter, const QString& decision);
    // {"ok": bool, "data": row or {}}: ok and empty when never answered, not ok without a learner
    // or for a row that cannot be trusted.
    static nlohmann::json load_rating(const QObject* root, const QString& level, const QString& chapter);
};
