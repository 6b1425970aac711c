#pragma once
#include "support/AppFixture.h"
#include "support/FakeServices.h"
#include "teacher/AIServiceManager.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <nlohmann/json_fwd.hpp>

// A data folder and a packaged folder of the test's own, a local pupil, and the AI service
// started over them on demand.
class TeacherFixture : public AppFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    void write_packaged(const nlohmann::json& config);
    void write_packaged_bytes(const QByteArray& bytes);
    void write_data(const QString& name, const QByteArray& bytes);
    QByteArray read_data(const QString& name) const;  // empty when missing
    bool data_exists(const QString& name) const;
    QStringList set_aside(const QString& name) const;  // "<name>.unreadable-*" files of the data folder
    AIServiceManager& start_service();  // a new service, loading everything again

    void sign_in_google(const QString& id);  // registers GoogleAuth with that account
    void no_learner();                       // neither a profile nor an account

    std::unique_ptr<QTemporaryDir> _packaged;
    std::unique_ptr<FakeProfile> profile;
    std::unique_ptr<FakeAccount> google;
    std::unique_ptr<AIServiceManager> ai;
};
