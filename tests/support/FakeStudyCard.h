#pragma once
#include <QWidget>

// Stands in for the self-scaling adaptive study card: the rescaling pass knows it by its class.
class AdaptiveStudyCard : public QWidget {
    Q_OBJECT
};
