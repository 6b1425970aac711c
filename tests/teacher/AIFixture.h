#pragma once
#include "TeacherFixture.h"
#include "support/LoopbackAI.h"

#include <QImage>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

class FrameTimer;

// The AI service against LoopbackAI: every provider's host and the proxy point at it, and what the
// service announces is kept.
class AIFixture : public TeacherFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The shipped packaged configuration with these fields changed, and the service started on it.
    AIServiceManager& configure(const nlohmann::json& fields);
    // Runs the network and steps the frame clock through the service's back-off waits until done
    // holds; false after a few real seconds.
    bool settle(const std::function<bool()>& done);
    bool settle_one() {  // until a request's outcome came
        return settle([this] { return heard.outcomes() > 0; });
    }
    FrameTimer* pending_wait() const;  // the back-off wait running, if any
    void new_pupil();                  // another local account: a fresh budget and photo count
    static QImage photo(int width, int height, QRgb colour = qRgb(40, 90, 200));

    struct Heard {
        int started = 0;
        std::vector<std::pair<bool, QString>> corrections;
        std::vector<std::tuple<bool, int, QString>> analyses;
        std::vector<std::tuple<bool, double, QString>> gradings;
        int outcomes() const { return int(corrections.size() + gradings.size()); }
        void clear() { *this = {}; }
    } heard;

    std::unique_ptr<LoopbackAI> server;
    int _pupils = 0;
};

using Route = LoopbackAI::Route;
