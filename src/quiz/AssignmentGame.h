#pragma once
#include "quiz/CardQuizGame.h"

#include <QStringList>

// The cards of the teacher's assignment, in the assignment's order, its title in the heading;
// the result goes back to the class when the backend is configured.
class AssignmentGame : public CardQuizGame {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/assignment/AssignmentGame");
    static inline const QString NO_ASSIGNMENT = QStringLiteral("لا يوجد واجب محدد.");
    static inline const QString NO_CARDS = QStringLiteral("تعذّر تحميل بطاقات الواجب.");
    static inline const QString EMPTY_OPTION = QStringLiteral("رجوع");
    static inline const QString DEFAULT_TITLE = QStringLiteral("واجب");

    struct Assignment {
        QString id;
        QString title;
        QString source_file;
        QStringList card_ids;
    };

    explicit AssignmentGame(QWidget* parent = nullptr);

    // The backend's active assignment as read, or an empty one.
    static Assignment read_active();
    // A deck name of the packaged form: "ported/" at most once, then letters, digits and "_".
    static bool packaged_deck_name(const QString& name);

    const Assignment& assignment() const { return _assignment; }

    void ready() override;
    void _configure() override;
    Rounds _build_rounds() override;
    void _on_finished() override;

private:
    Assignment _assignment;
};
