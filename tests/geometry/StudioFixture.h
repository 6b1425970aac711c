/*
 * Sets up a learner, opens the geometry screen through navigation and hands the test its studio,
 * along with helpers for the save file and for dragging. open() has to run before drag(), which
 * works on the studio it found. Save files are kept per stream, so the helpers take the same
 * stream name as open() and share its default.
 */
#pragma once
// The geometry screen opened by a 3AS learner on the real services, so the studio is the one the
// app registers, with the screen's session guard and back action, over a temporary data folder.
#include "support/AppFixture.h"
#include "support/FakeAudio.h"
#include "support/TestScreens.h"

#include "app/Startup.h"
#include "engine/Clock.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/Screen.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "geometry/Geometry3ASCanvas.h"
#include "geometry/Geometry3ASFiles.h"
#include "geometry/Geometry3ASStudio.h"
#include "geometry/InteractiveGeometryGame.h"
#include "learner/progress/PlayerProfileManager.h"
#include "shell/BackButtonManager.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <nlohmann/json.hpp>

class StudioFixture : public StageFixture {
public:
    void SetUp() override {
        StageFixture::SetUp();
        Startup::register_screens();
        register_test_screens({QStringLiteral("test/Menu")});
        // Only the address is handed over; the fake stays a member, so tests can look at it
        // directly.
        Services::add(QStringLiteral("Audio"), &audio);
        stage->resize(412, 915);
        stage->show();
        nav()->change_scene(QStringLiteral("test/Menu"));
        frames(2);
    }

    static BackButtonManager* nav() { return Services::get<BackButtonManager>(QStringLiteral("BackButton")); }
    static PlayerProfileManager* profile() { return Services::get<PlayerProfileManager>(QStringLiteral("Profile")); }

    Geometry3ASStudio* open(const char* stream = "mathematics", const char* year = "3AS") {
        // Set before the scene changes, so the screen already finds this learner while it is being
        // built.
        profile()->set_identity(QStringLiteral("سلمى"), QString::fromLatin1(year), QString::fromLatin1(stream));
        nav()->change_scene(InteractiveGeometryGame::PATH);
        frames(3);
        auto* game = qobject_cast<InteractiveGeometryGame*>(stage->current_screen());
        // Null if another screen came up or if the game holds no 3AS studio, so a test can also
        // open with another year and check for that.
        studio = game ? qobject_cast<Geometry3ASStudio*>(game->studio()) : nullptr;
        return studio;
    }
    void back() {
        // One millisecond past the debounce, so this step isn't dropped as a repeat of an earlier
        // one. The second advance, after the frames, does the same for whatever the test does
        // next.
        Clock::instance().advance_ms(BackButtonManager::DEBOUNCE_MS + 1);
        nav()->go_back();
        frames(30);
        Clock::instance().advance_ms(BackButtonManager::DEBOUNCE_MS + 1);
    }
    QString current_path() const {
        auto* s = qobject_cast<Screen*>(stage->current_screen());
        // A current screen that isn't a Screen, or none at all, gives an empty path.
        return s ? s->scene_path() : QString();
    }

    static QString save_file(const char* stream = "mathematics") {
        return Paths::user_file(QStringLiteral("geometry_3as_%1_v1.json").arg(QString::fromLatin1(stream)));
    }
    // Takes raw bytes, so a test can store damaged JSON as easily as a valid save; an existing
    // file is replaced. A failed open marks the test as failed but returns only from this helper.
    static void write_save(const QByteArray& bytes, const char* stream = "mathematics") {
        QFile f(save_file(stream));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static nlohmann::json read_save(const char* stream = "mathematics") {
        nlohmann::json out;
        // A missing or unreadable file gives a null value, and anything load() may have put in out
        // is dropped.
        if (!JsonFile::load(save_file(stream), out)) return nlohmann::json();
        return out;
    }
    static QByteArray save_bytes(const char* stream = "mathematics") {
        QFile f(save_file(stream));
        // A missing file and an empty one look the same here.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A mouse drag on the studio's canvas between two lab points.
    void drag(QPointF from, QPointF to) {
        Geometry3ASCanvas* c = studio->canvas();
        // The mapping is refreshed first, and both ends are converted before the press, so nothing
        // the drag changes can shift its target.
        c->update_mapping();
        const QPointF a = c->world(from), b = c->world(to);
        for (const auto& [type, at] : {std::pair{QEvent::MouseButtonPress, a}, std::pair{QEvent::MouseMove, b},
                                       std::pair{QEvent::MouseButtonRelease, b}}) {
            // The button is named on press and release only, while the held buttons are set on
            // press and move, as Qt reports a real drag.
            QMouseEvent e(type, at, c->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(c, &e);
        }
    }

    FakeAudio audio;
    Geometry3ASStudio* studio = nullptr;
};
