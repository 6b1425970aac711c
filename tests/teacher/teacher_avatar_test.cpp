/*
 * Checks the teacher's animated face by stepping frames and reading its clock, blink and mouth
 * values, then by comparing still pictures with stored ones. The timing tests let the avatar run
 * by itself inside a shown window. The picture test instead pins the animation values, so that
 * mood alone decides what is drawn.
 */
#include "support/AppFixture.h"

#include "engine/Node.h"
#include "teacher/TeacherAvatar.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

class AvatarTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(412, 600);
        avatar = new TeacherAvatar(window.get());
        avatar->setGeometry(0, 0, 412, 200);
        // A fixed seed makes the random pauses between blinks the same on every run.
        avatar->seed(7);
        window->show();
    }
    // The avatar is a child of the window and is deleted with it, so the raw pointer is dead from
    // here on.
    void TearDown() override {
        window.reset();
        AppFixture::TearDown();
    }
    std::unique_ptr<QWidget> window;
    TeacherAvatar* avatar = nullptr;
};

TEST_F(AvatarTest, BlinksAtTheStartAndTwoAndAHalfSecondsLater) {
    frames(3);  // 0.05 s: inside the first blink
    EXPECT_GT(avatar->_blink, 0.0);
    seconds(0.2);
    EXPECT_EQ(avatar->_blink, 0.0);
    // The second blink begins when the clock passes 2.5 s, within one redraw step.
    while (avatar->_t < 2.45) frames(1);
    EXPECT_EQ(avatar->_blink, 0.0);
    // From 2.45 s this leads to about 2.57 s, past the start of the blink but not yet past its
    // end.
    seconds(0.12);
    EXPECT_GT(avatar->_blink, 0.0);
    EXPECT_GE(avatar->_next_blink, 2.0);
    EXPECT_LE(avatar->_next_blink, 4.5);
}

TEST_F(AvatarTest, RedrawsAtMostThirtyTimesASecondAndNotWhileHiddenOrOutOfSight) {
    seconds(1.0);
    // One redraw of slack is allowed above thirty, as the second may begin and end on a redraw.
    EXPECT_LE(avatar->redraws, 31);
    EXPECT_GE(avatar->redraws, 25);

    struct Case {
        const char* name;
        std::function<void()> away, back;
    } cases[] = {
        {"hidden", [this] { avatar->hide(); }, [this] { avatar->show(); }},
        {"ancestor hidden", [this] { window->hide(); }, [this] { window->show(); }},
        {"scrolled out", [this] { avatar->move(0, 900); }, [this] { avatar->move(0, 0); }},
        {"processing off", [this] { Node::set_process_mode(avatar, Node::ProcessMode::Disabled); },
         [this] { Node::set_process_mode(avatar, Node::ProcessMode::Inherit); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.away();
        const int redraws = avatar->redraws;
        const double clock = avatar->_t;
        seconds(0.5);
        EXPECT_EQ(avatar->redraws, redraws);
        EXPECT_EQ(avatar->_t, clock);
        c.back();
        seconds(0.2);
        EXPECT_GT(avatar->_t, clock) << "resumes where it stopped";
        // The clock gains the 0.2 s just played but not the 0.5 s spent away: a pause is not made
        // up for afterwards.
        EXPECT_LT(avatar->_t, clock + 0.3);
    }
}

TEST_F(AvatarTest, TalkingOpensTheMouthAndOtherMoodsCloseIt) {
    avatar->set_mood(QStringLiteral("talking"));
    // The mouth keeps moving, so a single sample could catch it nearly closed; the largest of
    // twenty is judged instead.
    double widest = 0;
    for (int i = 0; i < 20; ++i) {
        frames(2);
        widest = std::max(widest, avatar->_talk);
    }
    EXPECT_GT(widest, 0.9);
    avatar->set_mood(QStringLiteral("idle"));
    frames(2);
    EXPECT_EQ(avatar->_talk, 0.0);
}

// The mood is set first and the animation values after it, so nothing set_mood() does to them can
// reach the picture. The mouth is fully open for "talking" and shut otherwise.
QImage drawn(TeacherAvatar& avatar, const QString& mood) {
    avatar.set_mood(mood);
    avatar._t = 0;
    avatar._blink = 0;
    avatar._talk = mood == QStringLiteral("talking") ? 1.0 : 0.0;
    QImage image(avatar.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    avatar.render(&image);
    return image;
}

TEST_F(AvatarTest, EachMoodDrawsAsKept) {
    // An unknown mood is the gentle smile with no extra arm: "idle" without its pointer.
    const QImage unknown = drawn(*avatar, QStringLiteral("sleepy"));
    for (const char* mood : {"idle", "talking", "thinking", "happy", "correct", "wrong"}) {
        SCOPED_TRACE(mood);
        const QImage got = drawn(*avatar, QString::fromLatin1(mood));
        EXPECT_NE(got, unknown);
        const QString path = source_path(QStringLiteral("tests/fixtures/avatar/%1.png").arg(QLatin1String(mood)));
        // With this variable set the pictures are rewritten instead of compared, though each must
        // still differ from the unknown mood.
        if (qEnvironmentVariableIsSet("QALAMIRO_UPDATE_GOLDEN")) {
            QDir().mkpath(QFileInfo(path).path());
            ASSERT_TRUE(got.save(path));
            continue;
        }
        const QImage want = QImage(path).convertToFormat(QImage::Format_RGB32);
        // A missing file loads as an empty image, so the size check stops the test before any
        // pixels are read.
        ASSERT_EQ(got.size(), want.size()) << "missing or resized " << path.toStdString();
        int bad = 0;
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x) bad += got.pixel(x, y) != want.pixel(x, y);
        // Allows for small drawing differences: 412 x 200 / 500 gives 164, so up to 163 pixels may
        // differ.
        EXPECT_LT(bad, got.width() * got.height() / 500);
    }
}

}  // namespace
