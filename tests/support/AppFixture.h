#pragma once
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class Stage;

// A clean app state for each test: a temporary data folder, a manual clock at a fixed instant, an
// empty frame clock, no services and no screens, and quitting recorded instead of done.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Steps frames by hand, letting Qt deliver posted events between them.
    static void frames(int n = 1, double dt = 1.0 / 60.0);
    static void seconds(double s);  // as many 1/60 s frames as cover s
    // Waits on the main loop, at most a few real seconds, until done() holds: for replies of the
    // loopback servers, which come over real sockets.
    static bool wait_until(const std::function<bool()>& done);

    // A file of the data folder, once the writes asked so far have landed.
    QString data_path(const QString& name) const;
    static QString source_path(const QString& relative);  // a file of the source tree
    int quit_requests() const { return *_quits; }

    std::unique_ptr<QTemporaryDir> _data;
    std::shared_ptr<int> _quits = std::make_shared<int>(0);
};

// AppFixture plus a stage window with the lifecycle and navigation services, and the given test
// screens registered.
class StageFixture : public AppFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    Stage* stage = nullptr;
};
