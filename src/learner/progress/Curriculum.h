#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

// The school model: the years, the streams each year offers with their Arabic labels, the tags by
// which content names a stream, and the rules that decide whether an item suits a learner. It keeps
// no state, so every operation is a pure function of its arguments.
class Curriculum : public QObject {
    Q_OBJECT
public:
    explicit Curriculum(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE QStringList filieres_for_year(const QString& year) const;
    Q_INVOKABLE bool year_has_no_filiere(const QString& year) const;
    Q_INVOKABLE QString default_filiere_for(const QString& year) const;
    Q_INVOKABLE bool is_valid_combo(const QString& year, const QString& filiere) const;
    Q_INVOKABLE QString filiere_label(const QString& filiere) const;
    Q_INVOKABLE QString year_label(const QString& year) const;
    Q_INVOKABLE bool card_matches(const QVariant& streams, const QString& filiere) const;
    Q_INVOKABLE bool game_matches(const QVariant& game_streams, const QString& filiere) const;
    Q_INVOKABLE bool item_passes(const QVariant& item, const QString& year, const QString& filiere) const;
    Q_INVOKABLE bool module_allowed(const QVariant& item, const QString& year, const QString& filiere) const;

    // The years in their order (the table's row order).
    static QStringList years();
    static const QStringList UNIVERSAL_TAGS;
};
