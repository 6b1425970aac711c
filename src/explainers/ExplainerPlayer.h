#pragma once
#include "engine/Screen.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>

class GameSessionGuard;

// `games/explainers/ExplainerPlayer`: the one entry to the explainers. At start it takes the
// caller's request from its static fields, reads the device's progress file and decides once, by
// the learner's year, who owns its area: the 3AS guided lab, the school-year guided lab, or its own
// classic player. A hosted lab holds this screen untyped and calls it by member name.
class ExplainerPlayer : public Screen, public BackConsumer {
    Q_OBJECT
    Q_PROPERTY(QString _topic MEMBER _topic)
    Q_PROPERTY(QObject* _session READ session_object)
    Q_PROPERTY(QVariantMap TOPIC_LEVELS READ topic_levels_map CONSTANT)
public:
    static inline const QString PATH = QStringLiteral("games/explainers/ExplainerPlayer");
    static inline const QString LAB_3AS_PATH = QStringLiteral("games/explainers/GuidedExplainer3AS");
    static inline const QString LAB_SCHOOL_PATH = QStringLiteral("games/explainers/GuidedExplainerSchool");

    // --- the topic tables -----------------------------------------------------------------------
    struct Topic {
        QString id;
        QString title;
        double duration;
    };
    struct Chapter {
        QString id;
        QString title;
    };
    struct Checkpoint {
        double t;  // play position 0..1 at which play stops for the question
        QString q;
        QStringList opts;
        int correct;
        QString why;
    };
    static const QList<Topic>& TOPICS();
    static constexpr double DEFAULT_DURATION = 10.0;
    static const QList<Chapter>& CHAPTERS();
    static const QHash<QString, QStringList>& TOPIC_LEVELS();
    static const QHash<QString, QString>& TOPIC_CHAPTER();
    // topic id -> {"default" or a year code -> bank name}
    static const QHash<QString, QHash<QString, QString>>& TOPIC_DECKS();
    static const QHash<QString, QStringList>& TOPIC_KEYWORDS();
    // topic id -> cards in the form of a flashcard bank's (question, options, hint, summary)
    static const nlohmann::json& TOPIC_QUIZ_FALLBACK();
    static const QHash<QString, QList<Checkpoint>>& CHECKPOINTS();
    static constexpr std::array<double, 4> SPEEDS{1.0, 1.5, 2.0, 0.5};
    static constexpr int QUIZ_XP_DEFAULT = 20;
    static constexpr int CHECKPOINT_XP = 10;
    static constexpr double AUTOPLAY_DELAY = 2.0;
    static inline const QString SAVE_PATH = QStringLiteral("explainer_progress.json");  // in the data folder
    // A larger file is no progress record of this screen.
    static constexpr qint64 MAX_SAVE_BYTES = 64 * 1024;

    // Set by the opening screen just before it opens this one; taken and cleared at start.
    static inline QString requested_topic;
    static inline QStringList lesson_topics;

    // --- lookups --------------------------------------------------------------------------------
    static double duration_of(const QString& id);
    static QString title_of(const QString& id);
    // The bank under the year's key, else under "default"; empty when there is none.
    static QString bank_for(const QString& id, const QString& year);
    // Whether a flashcard card belongs to the topic by its question and hint.
    static bool card_matches(const nlohmann::json& card, const QString& id);
    static bool year_offered(const QString& id, const QString& year);
    // The restriction's topics when any match, else the year's (all for an empty year or when none
    // is offered); never empty, always in catalogue order.
    static QList<Topic> visible_topics(const QStringList& restriction, const QString& year);
    // {id, title, duration} in catalogue order, and topic id -> year codes, for other screens.
    static QVariantList topic_rows();
    static QVariantMap topic_levels_map();

    explicit ExplainerPlayer(QWidget* parent = nullptr);

    QList<Topic> _visible_topics() const;
    Q_INVOKABLE void _on_topic(const QString& id);
    Q_INVOKABLE void _on_back();
    Q_INVOKABLE void _save_progress();
    // The compact record a save writes: topic, t, watched, speed_idx, in this order.
    QByteArray _progress_bytes() const;
    bool consume_system_back() override;

    GameSessionGuard* session() const;
    QObject* session_object() const;  // the guard, for the labs that hold it untyped
    QWidget* hosted_lab() const { return _lab; }
    QString topic() const { return _topic; }
    QStringList restriction() const { return _restriction; }
    const QVariantMap& watched() const { return _watched; }
    int speed_idx() const { return _speed_idx; }
    double position() const { return _t; }
    std::optional<double> resume_position() const { return _resume; }

protected:
    void ready() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    nlohmann::ordered_json _read_progress();
    void _apply_progress(const nlohmann::ordered_json& record);
    void _hand_over(const QString& lab_path);
    void _build_classic();

    QPointer<GameSessionGuard> _session;
    QString _topic;
    QStringList _restriction;
    QVariantMap _watched;
    int _speed_idx = 0;
    double _t = 0.0;
    std::optional<double> _resume;
    QPointer<QWidget> _lab;
    bool _unsaved_aside = false;  // a damaged file that could not be set aside yet
};
