#pragma once
#include <QImage>
#include <QList>
#include <QObject>

// One camera of the device. Switched on, it keeps a live picture: its latest frame in RGBA.
class CameraFeed : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool back_facing() const = 0;
    virtual bool switch_on() = 0;  // false when the camera cannot be taken
    virtual void switch_off() = 0;
    virtual bool is_on() const = 0;
    virtual QImage current_image() const = 0;  // null until a frame came

signals:
    void frame_changed();
};

// The device's cameras. The list is kept only while it is watched; it changes as cameras come and
// go. The app's service is over QtMultimedia (through the media module; none without it); tests
// install their own.
class CameraFeeds : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    static CameraFeeds& instance();
    static void install(CameraFeeds* feeds);  // not owned; null: QtMultimedia's again

    virtual bool watching() const = 0;
    virtual void set_watching(bool on) = 0;
    virtual QList<CameraFeed*> feeds() const = 0;  // empty while not watched

signals:
    void feeds_changed();
};
