#pragma once
#include "engine/Screen.h"

#include <QPointer>
#include <QString>
#include <memory>
#include <nlohmann/json_fwd.hpp>

class QAbstractButton;
class QComboBox;
class QFont;
class QLabel;
class QVBoxLayout;

// Where the pupil names an optional career interest, picks a topic already studied and starts the
// day's dream practice. Built in code when it opens, in the compact unit u of the mission screens;
// every change goes through the dream plan's store, and saving or removing the interest rebuilds
// the whole screen so it always matches what is stored.
class DreamPlanScreen : public Screen {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("ui/DreamPlanScreen");
    static inline const QString ELLIPSIS = QStringLiteral("…");

    explicit DreamPlanScreen(QWidget* parent = nullptr);
    ~DreamPlanScreen() override;

    // title as the picker shows it: the Z arithmetic topic renamed, else cut between whole
    // characters until it fits max_width in font, "…" appended (at least one character stays).
    static QString shorten_title(const QString& title, const QFont& font, int max_width);
    QString topic_menu_title(const QString& text) const;

    double _u = 1.0;
    int _screen_width = 390;  // the visible width the titles are cut to
    std::unique_ptr<nlohmann::json> _cards;   // the dream pool, read once
    std::unique_ptr<nlohmann::json> _topics;  // its topics in order

    QPointer<QComboBox> _goal_picker;
    QPointer<QComboBox> _topic_picker;
    QPointer<QAbstractButton> _start;
    QPointer<QLabel> _proposal;
    QPointer<QLabel> _status;
    QPointer<QWidget> _editor;
    QPointer<QAbstractButton> _show_editor;
    int _topic_index = 0;  // the picker's item of the stored topic

    void _save_goal();
    void _clear_goal();
    void _dismiss();
    void _toggle_editor();
    void _choose_topic(int index);
    void _update_proposal();
    void _start_practice();
    void _lessons();
    void _back();

protected:
    void ready() override;

private:
    int _px(double size) const;
    void _build();
    void _build_interest(QVBoxLayout* column);
    void _build_topic(QVBoxLayout* column);
    QLabel* _text(QVBoxLayout* column, const QString& name, const QString& text, double size, bool bold = false);
    QAbstractButton* _button(QVBoxLayout* column, const QString& name, const QString& text, bool primary);
    QComboBox* _picker(const QString& name, double height);
    QVBoxLayout* _card(QVBoxLayout* column, const QString& name, const QString& title);
    void _set_topic_index();
};
