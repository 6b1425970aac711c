#pragma once
#include "support/AppFixture.h"

#include <QString>
#include <memory>

class BackButtonManager;
class PlayerProfileManager;
class QWidget;

// The explainer screen with its 3AS guided lab registered, a profile service for the learner a test
// names, and a 412x915 stage on a plain menu screen to come back to. Lessons are the packaged ones
// unless a test points the packaged folder elsewhere.
class GuidedLabFixture : public StageFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    static BackButtonManager* nav();
    // The explainer screen opened on `topic`; the lab it hosts, or null.
    QWidget* open_lab(const QString& topic);

    std::unique_ptr<PlayerProfileManager> profile;
};
