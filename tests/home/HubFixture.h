#pragma once
#include "support/AppFixture.h"
#include "engine/Screen.h"

#include <QPointer>
#include <QStringList>
#include <QUrl>

class MainMenu;
class QAbstractButton;
class QLabel;

// A screen standing in for a feature the hub opens by path.
class StandInScreen : public Screen {
    Q_OBJECT
};

// Stands in for an overlay's code file (lesson gate, exam papers, games hub): records how it was
// opened, in the order asked.
class StandInOverlay : public QWidget {
    Q_OBJECT
public:
    static inline QStringList log;
    Q_INVOKABLE void open() { log << QStringLiteral("open"); }
    Q_INVOKABLE void open(const QString& file) { log << QStringLiteral("open:") + file; }
};

// Takes the links the hub hands to the system, so no browser opens.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    QStringList opened;
    Q_INVOKABLE void open(const QUrl& url) { opened << url.toString(); }
};

// The app's services on a stage, the home screen registered, and a learner of a given year and
// stream; the hub's own static state is reset for each test.
class HubFixture : public StageFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    void learner(const QString& year, const QString& stream, const QString& name = QStringLiteral("سارة"));
    static void stand_in(const QStringList& screens);
    static void stand_in_overlay(const QString& path);
    MainMenu* open_home();  // through the navigation service, settled
    MainMenu* open_home_unsettled();  // as soon as its start-up has run
    QWidget* current() const;
    static QAbstractButton* button(QWidget* root, const QString& name);
    static QStringList button_texts(QWidget* root);
    static QWidget* named(QWidget* root, const QString& name);
};
