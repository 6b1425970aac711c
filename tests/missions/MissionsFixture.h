#pragma once
#include "support/AppFixture.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

// A test's own packaged folder (for the calendars) and data folder, and no calendar cached.
class MissionsFixture : public AppFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    static void forget_calendars();
    void package(const QString& relative, const nlohmann::json& value);
    void package_text(const QString& relative, const QByteArray& text);
    void write_data(const QString& name, const QByteArray& bytes);
    QByteArray read_data(const QString& name) const;
    // The files of the data folder whose names start with prefix.
    QStringList data_files(const QString& prefix) const;
    // The fixture clock's day moved by offset days.
    static QString day(int offset = 0);

    // The 4AM calendar: p0 and p1 start in week 2 of September, p2 in week 5 of October, p3 in
    // January and p4 in week 3 of March.
    static nlohmann::json bem_calendar();
    // The 3AS calendar of three streams, the placement being indexes of the `mathematics` rows.
    static nlohmann::json config_calendar();
    // A valid 4AM card of the phase, with four options of which the second is right.
    // Both calendars above in the packaged folder.
    void package_calendars();
    static nlohmann::json bem_card(const std::string& id, const std::string& phase_id,
                                   const std::string& objective = "", const std::string& skill = "");

    std::unique_ptr<QTemporaryDir> _packaged;
};
