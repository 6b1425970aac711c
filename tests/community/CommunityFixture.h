#pragma once
#include "support/LearnersFixture.h"

#include <QLabel>
#include <QStringList>
#include <nlohmann/json.hpp>

class QAbstractButton;
class Stage;

// Teacher T and pupils A and B on the loopback backend, with a phone-sized stage, navigation, the
// look, the curriculum, the game catalog and the flashcard banks; the online screens registered
// and a menu screen under them. `use(x)` makes x the app's learner and `Backend`.
class CommunityFixture : public LearnersFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    void use(Learner& who);
    template <class T>
    T* open(const QString& path) {
        change_scene(path);
        return qobject_cast<T*>(current());
    }
    void change_scene(const QString& path);
    void go_back();
    QWidget* current() const;

    // A packaged bank of the test, and the packaged folders emptied of the app's own banks.
    void bank(const QString& name, const nlohmann::json& cards);
    static nlohmann::json mcq(const std::string& id, const char* level = "3AS", const char* stream = "mathematics");
    static nlohmann::json typed(const std::string& id);

    // T's class with A and B in it; its code.
    QString class_of_t(bool with_members = true);
    QString assign(const QString& code, const QString& title, const QString& bank, const QVariantList& ids);

    // Finds a child by object name, and presses a button.
    template <class W = QWidget>
    static W* child(QWidget* in, const char* name) {
        return in ? in->findChild<W*>(QString::fromLatin1(name)) : nullptr;
    }
    static QString text(QWidget* in, const char* name);
    static void press(QWidget* in, const char* name);
    // The texts of the labels called `label` inside each child called `row` of the list, in order.
    static QStringList rows(QWidget* list, const char* row, const char* label);
    // Waits for a label to stop showing a waiting text (one ending in dots or "جارٍ").
    static bool settled(QWidget* in, const char* name);
    static bool waiting(const QString& text);

    Stage* stage = nullptr;
};
