#pragma once
#include <QObject>
#include <QString>
#include <nlohmann/json.hpp>

// Small stand-ins for services built elsewhere, with the field and operation names the real ones
// offer. Each keeps its rule trivially simple so a test can tell what passed through it.

class FakeProfile : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString selected_year MEMBER selected_year)
    Q_PROPERTY(QString stream MEMBER stream)
    Q_PROPERTY(QString student_id MEMBER student_id)
    Q_PROPERTY(bool battery_saver MEMBER battery_saver)
public:
    explicit FakeProfile(QString year = {}, QString stream_id = {},
                         QString id = QStringLiteral("stu_0123456789abcdef01234567"))
        : selected_year(std::move(year)), stream(std::move(stream_id)), student_id(std::move(id)) {}
    // The middle-school years have the one stream.
    Q_INVOKABLE QString effective_stream() const {
        return selected_year.endsWith(QLatin1String("AM")) ? QStringLiteral("common_core") : stream;
    }
    QString selected_year, stream, student_id;
    bool battery_saver = false;
};

class FakeAccount : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString account_id MEMBER account_id)
public:
    explicit FakeAccount(QString id) : account_id(std::move(id)) {}
    QString account_id;
};

// The adaptive next step: a fixed featured row, and the documented choice between it and a
// revision recommendation.
class FakeStudyBridge : public QObject {
    Q_OBJECT
public:
    explicit FakeStudyBridge(nlohmann::json row) : featured_row(std::move(row)) {}
    Q_INVOKABLE nlohmann::json featured(QObject* root, qint64 now) {
        ++featured_calls;
        return featured_row;
    }
    Q_INVOKABLE nlohmann::json choose(const nlohmann::json& revision, const nlohmann::json& adaptive) {
        ++choose_calls;
        if (!adaptive.is_object() || adaptive.value("actionable", false) != true) return revision;
        const std::string kind = revision.value("kind", "");
        if (adaptive.value("priority", 0.0) >= 80.0 || kind == "new" || kind == "empty") return adaptive;
        return revision;
    }
    nlohmann::json featured_row;
    int featured_calls = 0, choose_calls = 0;
};

// The focus diagnostic store of the missions subsystem: a fixed report.
class FakeFocusDiagnostic : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE nlohmann::json load_report(QObject*) const { return report; }
    nlohmann::json report = nlohmann::json::object();
};
