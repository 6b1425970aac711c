#pragma once
#include <QObject>
#include <QRectF>
#include <functional>

class Stage;

// How much room the status bar, notch and gesture bar take at the top and the bottom, in layout
// units; zero on desktop. Computed afresh at every call.
class SafeArea : public QObject {
    Q_OBJECT
public:
    struct Metrics {
        bool mobile = false;          // Android or iOS
        double window_height = 0.0;   // pixels
        QRectF safe_area;             // the display's safe area, pixels
        double visible_height = 0.0;  // of the main view, layout units
    };
    using Source = std::function<Metrics()>;

    explicit SafeArea(Stage* stage);
    Q_INVOKABLE double top_inset() const;
    Q_INVOKABLE double bottom_inset() const;
    void set_source(Source source) { _source = std::move(source); }  // tests
    Metrics metrics() const;

private:
    double units_per_pixel(const Metrics& m) const;
    Stage* _stage;
    Source _source;
};
