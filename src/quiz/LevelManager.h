#pragma once
#include "engine/Screen.h"

#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class QVBoxLayout;
class QWidget;
class SharedUIManager;

// The generic level screen: the catalog games of one school year that suit the learner's stream,
// one button each, opening the game over this screen so the back key returns to it.
class LevelManager : public Screen {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/level_manager");
    static inline const QString EMPTY = QStringLiteral("لا توجد ألعاب مسجّلة لهذا المستوى بعد.");
    static inline const QString OLYMPIAD = QStringLiteral("olympiade_3as");

    explicit LevelManager(QWidget* parent = nullptr);

    QString academic_year;  // the learner's year when empty
    QPointer<SharedUIManager> shared_ui;
    QPointer<QWidget> games_list;

    // The year's catalog entries that pass the learner's stream, in catalog order.
    static QVariantList entries_for(const QString& year);
    // Adds the year's title, its entry buttons (or the empty line) to a column; the screens
    // share it.
    static void build_list(QVBoxLayout* column, const QString& year, double unit);
    static void add_back_button(QVBoxLayout* column, double unit);
    // Opens an entry's screen, or logs the missing one and stays.
    static void launch(const QVariantMap& entry);

    // The page column of a level screen, under its HUD.
    struct Page {
        QWidget* list;
        QVBoxLayout* column;
    };
    static Page build_page(QWidget* host, double unit);
    // The in-game HUD over a level screen, shown.
    static SharedUIManager* make_hud(QWidget* host);

protected:
    void ready() override;
};
