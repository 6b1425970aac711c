#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

// The platform's image-picker plugin (registered in Plugins as PLUGIN; the Android build has one):
// `set_options(QVariantMap)`, `request_camera_image()` that opens the phone's camera, and three
// notices: `image_delivered(QVariantList)` (an ordered record whose first value is the image
// file's bytes), `error(QString)` and `permission_denied()`. This wraps it with typed signals.
class ImagePicker : public QObject {
    Q_OBJECT
public:
    static inline const QString PLUGIN = QStringLiteral("ImagePicker");

    struct Options {
        int max_width = 1280, max_height = 1280;
        bool keep_aspect = true;
        int jpeg_quality = 85;
        bool upright = true;  // turned as the photo's orientation says
        bool front_camera = false;
    };

    // The plugin, wrapped as a child of owner; null when the platform has none or it lacks one of
    // its notices (then it cannot tell how a capture ended).
    static ImagePicker* take(QObject* owner);

    void set_options(const Options& options);
    void request_camera_image();

signals:
    void image_delivered(const QVariantList& record);
    void failed(const QString& message);
    void permission_denied();

private slots:
    void _on_image(const QVariantList& record) { emit image_delivered(record); }
    void _on_error(const QString& message) { emit failed(message); }
    void _on_denied() { emit permission_denied(); }

private:
    explicit ImagePicker(QObject* plugin, QObject* owner);
    QPointer<QObject> _plugin;
};
