#pragma once
#include "engine/Layer.h"

#include <QString>

class QLabel;
class ShareCapture;

// The module certificate, an overlay of the exercise series screen on layer 95: a square
// certificate with the learner's name, the module, the year and the date, to share or save. It
// closes itself when the learner context changes.
class CertificateScreen : public Layer {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("ui/CertificateScreen");
    static inline const QString HOST_PATH = QStringLiteral("ui/ExerciseSeriesScreen");
    static inline const QString FILE_NAME = QStringLiteral("qalamiro_cert.png");
    static constexpr int LAYER = 95;

    explicit CertificateScreen(QWidget* parent = nullptr);
    Q_INVOKABLE void open(const QString& module, const QString& deck);

    QString display_name() const;  // as printed
    QString share_text() const;
    QString level_line() const;
    ShareCapture* capture() const { return _capture; }
    QLabel* status() const { return _status; }
    void close();

    void _share_whatsapp();
    void _share_image();
    void _on_save();

private:
    void build();
    void build_content(QWidget* panel, bool exported);
    void set_status(const QString& text);

    QString _module_title;
    QString _owner_context;
    QString _level;
    QString _name;
    ShareCapture* _capture = nullptr;
    QLabel* _status = nullptr;
    bool _closing = false;
};
