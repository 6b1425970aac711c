#pragma once
#include "quiz/CardQuizGame.h"

// Today's due cards, or the cards of one requested topic, up to 15. With a topic it also asks
// for the chapter self-assessment of the topic's chapter.
class ReviewTodayGame : public CardQuizGame {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/review_today/ReviewTodayGame");
    static constexpr int LIMIT = 15;
    static inline const QString EMPTY_PROMPT = QStringLiteral("لا توجد بطاقات متاحة في هذا المحور حاليًا. اختر محورًا آخر.");
    static inline const QString EMPTY_OPTION = QStringLiteral("رجوع للقائمة");

    // The topic the next opening reviews, set by its opener just before the change; read and
    // cleared when the quiz builds its rounds.
    static inline QString requested_module;

    // A card's topic: its module title, else its module, trimmed.
    static QString card_topic(const nlohmann::json& card);
    // The content-filtered general deck, else the dream plan's pool (a `DreamStudyPlan` service).
    static Cards review_pool();

    explicit ReviewTodayGame(QWidget* parent = nullptr);

    QString topic() const { return _topic; }

    void ready() override;
    void _configure() override;
    Rounds _build_rounds() override;
    Cards _student_pool() override;

private:
    Rounds _topic_rounds(const Cards& pool);
    QString _topic;
};
