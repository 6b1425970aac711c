#pragma once
#include <QObject>
#include <QString>
#include <QVariant>

// Applies the curriculum rules for the current learner, whose year and stream come from the
// profile. Without the curriculum everything passes; without the profile the year and stream are
// empty.
class ContentFilter : public QObject {
    Q_OBJECT
public:
    explicit ContentFilter(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE QString current_year() const;
    Q_INVOKABLE QString current_filiere() const;
    Q_INVOKABLE QString current_label() const;
    Q_INVOKABLE bool passes(const QVariant& item) const;
    Q_INVOKABLE QVariantList filter_items(const QVariantList& items) const;
};
