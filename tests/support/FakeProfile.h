#pragma once
#include <QObject>

// The profile service as the look-and-motion services read it: only its reduced-motion flag.
class FakeProfile : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool battery_saver MEMBER battery_saver)
public:
    bool battery_saver = false;
};
