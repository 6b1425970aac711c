#pragma once
#include "engine/Screen.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The live studio: the user pastes a platform's secure ingest link, picks a quality and starts a
// broadcast of the app's screen through the broadcast plugin, then follows its state twice a
// second. The broadcast belongs to the plugin and goes on when the screen is left.
class LiveStudio : public Screen {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("ui/LiveStudio");
    static inline const QString PLUGIN_NAME = QStringLiteral("QalaMiroLive");
    static inline const QString REFUSED_TEXT = QStringLiteral("تعذّر قبول الرابط الآمن أو إعداد الجودة.");
    static inline const QString START_FAILED_TEXT =
        QStringLiteral("تعذر بدء الطلب. تأكد من الرابط أو أوقف البث الحالي.");
    static constexpr double REFRESH_SECONDS = 0.5;

    explicit LiveStudio(QWidget* parent = nullptr);

    // The status line of a state reported by the plugin, and whether the state counts as active.
    static QString status_text(const QString& state);
    static bool is_active(const QString& state);
    // "مدة الاتصال: mm:ss  •  الإرسال المقاس: k كيلوبت/ث" from whole seconds and bits per second.
    static QString connected_detail(qint64 seconds, qint64 bits_per_second);

    void _refresh();

protected:
    void ready() override;

private:
    void build();
    void on_start();
    void on_stop();
    void _say(const QString& notice);

    QPointer<QObject> _plugin;
    QLineEdit* _link = nullptr;
    QCheckBox* _mic = nullptr;
    QComboBox* _quality = nullptr;
    QPushButton* _start = nullptr;
    QPushButton* _stop = nullptr;
    QLabel* _status = nullptr;
    QString _notice, _notice_state;  // a refusal shown over the state, and the state it was given in
    QLabel* _detail = nullptr;
};
