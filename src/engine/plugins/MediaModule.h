#pragma once
#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class LiveAudioFeed;
class QWidget;

// QtMultimedia's sound, video, camera and microphone, behind plain interfaces. They live in a module
// of their own (libqalamiro_media) so a start does not load QtMultimedia and its sound libraries
// before the first frame; the module is loaded when one of them is first needed. Without the
// module the app is silent, the intro has no video and there is no camera, as on a device without them.

// One sound player on the default output.
class MediaSound {
public:
    virtual ~MediaSound() = default;
    // Plays from the start; source is a packaged path (":/..." or a file).
    virtual void play(const QString& source, bool loop) = 0;
    virtual void stop() = 0;
    virtual void clear() = 0;  // forgets the source
    virtual void set_output(float volume, bool muted) = 0;
};

// The intro video in a widget of its own (owned by the parent given).
class MediaVideo {
public:
    virtual ~MediaVideo() = default;
    virtual QWidget* widget() const = 0;
    virtual bool has_source() const = 0;
    virtual void play(std::function<void()> ended) = 0;  // ended also when it cannot be played
};

// One camera; switched on, it keeps its latest frame.
class MediaCamera {
public:
    virtual ~MediaCamera() = default;
    virtual bool back_facing() const = 0;
    virtual bool switch_on(std::function<void()> frame_changed) = 0;
    virtual void switch_off() = 0;
    virtual bool is_on() const = 0;
    virtual QImage current_image() const = 0;
};

// The device's cameras while watched; changed() is called as they come and go.
class MediaCameras {
public:
    virtual ~MediaCameras() = default;
    // The cameras now present: the same object for a camera still present, owned by this.
    virtual std::vector<MediaCamera*> cameras() const = 0;
};

class MediaModule {
public:
    virtual ~MediaModule() = default;
    virtual bool audio_output_available() = 0;
    virtual std::unique_ptr<MediaSound> create_sound() = 0;
    virtual MediaVideo* create_video(QWidget* parent, const QString& file) = 0;  // owned through parent
    virtual std::unique_ptr<MediaCameras> watch_cameras(std::function<void()> changed) = 0;
    virtual std::unique_ptr<LiveAudioFeed> create_microphone() = 0;

    // The module, loaded at the first call; null (with one warning) when it cannot be loaded.
    static MediaModule* get();
    static QString file();  // beside the app unless set
    static void set_file(const QString& path);  // tests and benchmarks: where the build puts it
    static inline const QString FILE_NAME = QStringLiteral("libqalamiro_media.so");
    // The module's one entry, by this name; the name carries the interface's version.
    static constexpr const char* ENTRY_SYMBOL = "qalamiro_media_module_v1";
    using Entry = MediaModule* (*)();
};
