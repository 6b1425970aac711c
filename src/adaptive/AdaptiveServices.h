#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// The library and the ledger as services, for folders that may not include this one (sign-in,
// lessons, quiz): the same static operations, reached by name with records as maps.
class SkillLibraryService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE QVariantMap catalog() const;
    Q_INVOKABLE QVariantMap entry(const QString& skill_id) const;
    Q_INVOKABLE bool eligible(QObject* root, const QString& skill_id) const;
};

class LearningJourneyService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE bool available(QObject* root) const;
    Q_INVOKABLE QString today() const;
    Q_INVOKABLE QVariantMap snapshot(QObject* root) const;
    Q_INVOKABLE QString progress_line(QObject* root) const;
    Q_INVOKABLE qint64 revision() const;
    Q_INVOKABLE QVariantMap record_mcq(QObject* root, const QString& skill_id, const QString& expected_key) const;
    Q_INVOKABLE QVariantMap record_written(QObject* root, const QString& module_id, const QString& expected_key) const;
};

// The 2AS beginner steps, for the chapter self-assessment's guidance and its beginner start.
class Beginner2ASService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE bool has(const QString& skill) const;
    Q_INVOKABLE QStringList steps(const QString& skill) const;
    Q_INVOKABLE QString hint(const QString& skill) const;
};

// The path's related lessons, for the chapter self-assessment's guidance.
class PathResourcesService : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE QVariantList lessons(QObject* root, const QString& goal) const;
};
