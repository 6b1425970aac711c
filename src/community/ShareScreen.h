#pragma once
#include "engine/Screen.h"

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class ShareCapture;
class ShareCircle;

// `ui/ShareScreen`: the learner's XP and streak on a square card to share or save. A caller may
// set custom_line (the share sentence) and return_scene just before opening it; both are
// cleared whenever the screen is left.
class ShareScreen : public Screen, public BackConsumer {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("ui/ShareScreen");
    static inline const QString FILE_NAME = QStringLiteral("qalamiro_share.png");
    static inline QString custom_line;
    static inline QString return_scene;
    static constexpr int HEADLINE_MAX = 80;
    static constexpr int HEADLINE_MIN = 22;

    struct Colours {
        QColor background, card, text, muted, accent, amber;
        static Colours of(bool light);
    };

    explicit ShareScreen(QWidget* parent = nullptr);

    QString who() const;
    QString headline() const;
    QString caption() const;
    QString _share_text() const;
    bool _try_native_image_share(const QString& package);
    void _share_whatsapp();
    void _share_image();
    void _on_save();
    void _go_back();
    void _capture_with_retry(int tries);
    static bool _is_blank_capture(const QImage& picture);
    void _fit_export_xp();
    // The size at which text fits width less 24 in font, from 80 down to 22.
    static int fitted_headline_size(const QString& text, const QFont& font, int width);

    ShareCapture* capture() const { return _capture; }
    QWidget* exported() const;
    ShareCircle* export_headline() const { return _export_headline; }
    QLabel* status() const { return _status; }
    bool consume_system_back() override;

protected:
    void ready() override;

private:
    void build_card(QWidget* panel, bool exported);
    void set_status(const QString& text);

    qint64 _xp_today = 0;
    qint64 _streak = 0;
    qint64 _xp_total = 0;
    QString _name;
    Colours _colours;
    ShareCapture* _capture = nullptr;
    ShareCircle* _export_headline = nullptr;
    QLabel* _status = nullptr;
};
