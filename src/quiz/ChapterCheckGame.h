#pragma once
#include "quiz/ChapterCheckRequest.h"
#include "quiz/RoundQuizGame.h"

// The short chapter check: at most six questions of one chapter of the learner's year, those
// never met first, each recorded as seen the moment it shows. It gathers evidence for study
// advice and grades nothing: no XP, stars, record, score, review or badge writes.
class ChapterCheckGame : public RoundQuizGame {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("core/ChapterCheckGame");
    static constexpr int LIMIT = 6;
    static inline const QString HEADING = QStringLiteral("اختبار قصير ثم اقتراح دراسة");
    static inline const QString BACK_TEXT = QStringLiteral("رجوع دون إكمال الاختبار");

    // The one-shot hand-off from the opener (StudyAdvice::start_check).
    static ChapterCheckRequest& request() { return ChapterCheckRequest::pending; }

    explicit ChapterCheckGame(QWidget* parent = nullptr);

    const ChapterCheckRequest& own_request() const { return _request; }

    void ready() override;
    void _configure() override;
    Rounds _build_rounds() override;
    void _setup_hud() override {}
    void _confetti(const QPointF&) override {}
    void _show_combo_popup() override {}
    bool _records_learning_result() override { return false; }
    void _show_round() override;
    void _finish() override;

private:
    ChapterCheckRequest _request;
};
