#pragma once
#include "support/FakeAudio.h"

#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QWidget>
#include <functional>

// Stands in for a guided lab: records what its host hands it and answers the back key as told.
class FakeExplainerLab : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    static inline std::function<void(FakeExplainerLab*)> on_setup;
    QPointer<QObject> owner;
    QVariantList visible;
    QString initial;
    QStringList selected;
    int setups = 0, back_questions = 0;
    bool takes_back = false;

    Q_INVOKABLE void setup(QObject* owner_node, const QVariantList& topics, const QString& first) {
        owner = owner_node;
        visible = topics;
        initial = first;
        ++setups;
        if (on_setup) on_setup(this);
    }
    Q_INVOKABLE void select_topic(const QString& id) { selected << id; }
    Q_INVOKABLE bool consume_system_back() {
        ++back_questions;
        return takes_back;
    }
    QStringList visible_ids() const {
        QStringList out;
        for (const QVariant& row : visible) out << row.toMap().value(QStringLiteral("id")).toString();
        return out;
    }
};

// The sound service with its music as well: records music as "music:<name>".
class FakeMusicAudio : public FakeAudio {
    Q_OBJECT
public:
    Q_INVOKABLE void play_music(const QString& name, double fade_in = 1.0) {
        Q_UNUSED(fade_in);
        log << QStringLiteral("music:") + name;
    }
};
