#pragma once
#include "engine/Screen.h"

#include <QPointer>
#include <QVariantList>
#include <QVector>

class QComboBox;
class QLabel;
class QWidget;

// Four cloud rankings of the learner's year: all-time XP, this week's XP, the week's best score per
// game and the weekly challenge between classes. Before the XP and class rankings are fetched the
// learner's own figures are sent, so the learner stands in the list just loaded.
class LeaderboardScreen : public Screen {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("ui/LeaderboardScreen");
    static inline const QString FAILED = QStringLiteral("⚠\uFE0F تعذّر التحميل — تحقّق من الاتصال.");
    static inline const QString YOU = QStringLiteral("  (أنت)");

    struct Choice {
        QString label;
        QString id;
    };

    explicit LeaderboardScreen(QWidget* parent = nullptr);

    // The pickers' entries for the learner as they are now.
    static QVector<Choice> stream_choices();
    static QVector<Choice> game_choices();
    static QString rank_mark(int rank);  // ★, ☆, ☆, then the number

    void _set_mode(const QString& mode);
    void _apply_mode_ui();
    void _reload();
    void _show_rows(const QString& mode, bool success, const QVariantList& rows);
    void _go_back();

    QString _mode = QStringLiteral("global");
    QString _current_stream;
    QString _current_game;
    QVector<Choice> _streams;
    QVector<Choice> _games;

protected:
    void ready() override;

private:
    QWidget* _make_row(int rank, const QString& name, const QString& value, bool own);
    bool _stream_choice() const;  // the year offers more than one stream
    double _unit = 1.0;
    qint64 _request = 0;  // the reload whose reply may still be shown
    QPointer<QLabel> _hint;
    QPointer<QLabel> _status;
    QPointer<QWidget> _stream_row;
    QPointer<QWidget> _game_row;
    QPointer<QComboBox> _stream_picker;
    QPointer<QComboBox> _game_picker;
    QPointer<QWidget> _list;
};
