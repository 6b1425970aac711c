#pragma once
#include "engine/Screen.h"

class MediaVideo;

// The opening video; moves on to the boot screen when it ends or after 11 seconds, once.
class Intro : public Screen {
    Q_OBJECT
public:
    static inline const QString NEXT = QStringLiteral("ui/Boot");
    static constexpr double MAX_SECONDS = 11.0;
    static inline const QString VIDEO_RESOURCE = QStringLiteral("intro/intro.mp4");

    explicit Intro(QWidget* parent = nullptr);
    bool done() const { return _done; }
    void move_on();
    void video_ended() { move_on(); }

protected:
    void ready() override;
    // Starts the packaged video in the Video node; false when there is none to play.
    virtual bool start_video();

private:
    bool _done = false;
    MediaVideo* _video = nullptr;  // goes with its widget, a child of this
};
