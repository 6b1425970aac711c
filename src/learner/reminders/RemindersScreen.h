#pragma once
#include "engine/Screen.h"

#include <QImage>
#include <QPointer>

class QAbstractButton;
class QComboBox;
class QLabel;
class QPushButton;
class ReminderScheduler;

// The daily study reminder's settings: on or off, the local time, the notification permission, a
// test notification, and a status line that follows the reminder service once a second.
class RemindersScreen : public Screen {
    Q_OBJECT
public:
    static inline const QString ICON_PATH = QStringLiteral("ui/icons/reminder_");
    static inline const QString SENT_TEXT = QStringLiteral("أُرسل الاختبار إلى نظام الهاتف؛ افحص شريط الإشعارات.");
    static inline const QString NOT_SENT_TEXT = QStringLiteral("لم يُرسل الاختبار. اسمح بالإشعارات على الهاتف أولاً.");

    explicit RemindersScreen(QWidget* parent = nullptr);

    // The screen's own unit: the visible width over the window's pixel width held in 280..390, at least 1.
    static double unit_for(double visible_width, double window_width_px);
    // A packaged icon ("checked", "unchecked") drawn at twice the size, then brought to size x size
    // with a Lanczos filter.
    static QImage switch_icon(const QString& state, int size);
    // Lanczos-3 resampling of an image to a new size.
    static QImage lanczos_scaled(const QImage& source, QSize size);

    void _refresh();

protected:
    void ready() override;

private:
    struct Colours;
    void build();
    QWidget* build_intro_card(const Colours& c);
    QWidget* build_settings_card(const Colours& c);
    QWidget* build_privacy_card(const Colours& c);
    void style_button(QPushButton* b, const Colours& c, bool primary);
    void on_time_selected();
    void on_test();
    ReminderScheduler* reminders() const;

    double _unit = 1.0;
    QPointer<QLabel> _status;
    QPointer<QLabel> _preview;
    QAbstractButton* _switch = nullptr;
    QComboBox* _hour = nullptr;
    QComboBox* _minute = nullptr;
    QPushButton* _test = nullptr;
    bool _last_permission = false;
};
