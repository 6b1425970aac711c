#pragma once
#include "engine/plugins/CameraFeeds.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <vector>

// Stands in for the phone's image-picker plugin: keeps its options and camera requests; the test
// sends the notices itself.
class FakeImagePicker : public QObject {
    Q_OBJECT
public:
    QVariantMap options;
    int requests = 0;
    Q_INVOKABLE void set_options(const QVariantMap& o) { options = o; }
    Q_INVOKABLE void request_camera_image() { ++requests; }

signals:
    void image_delivered(const QVariantList& record);
    void error(const QString& message);
    void permission_denied();
};

// A picker that cannot tell a refused permission: it counts as absent.
class IncompleteImagePicker : public QObject {
    Q_OBJECT
public:
    int requests = 0;
    Q_INVOKABLE void set_options(const QVariantMap&) {}
    Q_INVOKABLE void request_camera_image() { ++requests; }

signals:
    void image_delivered(const QVariantList& record);
    void error(const QString& message);
};

// Stands in for the Android runtime permissions: granted or not, requests counted; the test
// sends the pupil's answer itself.
class FakePermissions : public QObject {
    Q_OBJECT
public:
    bool granted = false;
    int requests = 0;
    Q_INVOKABLE bool check_permission(const QString&) const { return granted; }
    Q_INVOKABLE bool request_permission(const QString&) {
        ++requests;
        return granted;
    }

signals:
    void permission_answered(const QString& permission, bool granted);
};

// A camera whose picture the test sets; it may refuse to switch on.
class FakeFeed : public CameraFeed {
public:
    explicit FakeFeed(bool back, QObject* parent = nullptr) : CameraFeed(parent), back(back) {}
    bool back_facing() const override { return back; }
    bool switch_on() override {
        if (!can_start) return false;
        on = true;
        return true;
    }
    void switch_off() override { on = false; }
    bool is_on() const override { return on; }
    QImage current_image() const override {
        ++looked;
        return on ? picture : QImage();
    }
    void show(const QImage& image) {
        picture = image;
        emit frame_changed();
    }
    bool back, on = false, can_start = true;
    QImage picture;
    mutable int looked = 0;  // times its picture was taken or drawn
};

// The device's cameras as the test sets them up, installed for its lifetime.
class FakeCameraFeeds : public CameraFeeds {
public:
    FakeCameraFeeds() { install(this); }
    ~FakeCameraFeeds() override { install(nullptr); }
    bool watching() const override { return on; }
    void set_watching(bool watch) override {
        on = watch;
        ++switches;
    }
    QList<CameraFeed*> feeds() const override {
        QList<CameraFeed*> out;
        if (on)
            for (const auto& f : list) out << f.get();
        return out;
    }
    FakeFeed* add(bool back) {
        list.push_back(std::make_unique<FakeFeed>(back));
        emit feeds_changed();
        return list.back().get();
    }
    bool on = false;
    int switches = 0;
    std::vector<std::unique_ptr<FakeFeed>> list;
};
