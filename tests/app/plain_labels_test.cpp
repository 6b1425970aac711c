// Text from outside (a pupil's name, catalogue rows, a server's or an AI's words) is shown as
// written: no label of any screen lets Qt guess that its text is markup. A label that is rich text
// says so (the math label), and gets markup only from the converter, which escapes everything else.
#include "ScreenWalk.h"

#include "app/Startup.h"
#include "engine/Dialogs.h"
#include "engine/ScreenRegistry.h"
#include "engine/Services.h"
#include "engine/Stage.h"
#include "home/MainMenu.h"
#include "learner/progress/PlayerProfileManager.h"
#include "shell/BackButtonManager.h"

#include <QLabel>

namespace {

const QString NAME = QStringLiteral("<b>سارة</b><img src=\"x\">");

class PlainLabelsTest : public ScreenWalk {
protected:
    // Labels that leave Qt to guess whether their text is markup, named with their text.
    static QStringList guessing(QWidget* root) {
        QStringList found;
        for (QLabel* label : root->findChildren<QLabel*>()) {
            if (label->textFormat() != Qt::AutoText) continue;
            found << label->objectName() + QStringLiteral(": ") + label->text();
        }
        return found;
    }
};

TEST_F(PlainLabelsTest, NoLabelOfAnyScreenGuessesMarkup) {
    Services::get<PlayerProfileManager>(QStringLiteral("Profile"))
        ->set_identity(NAME, QStringLiteral("3AS"), QStringLiteral("mathematics"));
    each_screen([this] { EXPECT_EQ(guessing(stage), QStringList()); });

    // The learner's name reaches a label as written.
    open(QStringLiteral("ui/StudentDashboard"));
    bool shown = false;
    for (QLabel* label : stage->findChildren<QLabel*>()) shown = shown || label->text().contains(NAME);
    EXPECT_TRUE(shown);
}

TEST_F(PlainLabelsTest, DialogsShowTheirTextsAsWritten) {
    auto* dialog = new ConfirmationDialog(stage);
    dialog->set_title(NAME);
    dialog->set_text(QStringLiteral("<a href=\"x\">رابط</a>"));
    EXPECT_EQ(guessing(dialog), QStringList());
}

}  // namespace
