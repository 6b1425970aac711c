#pragma once
#include "arcade/TimedChoiceBase.h"

// Space geometry against the clock: plane sections of solids, then how volume and area scale.
class LiquidFactoryGame : public TimedChoiceBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/liquid_factory/LiquidFactoryGame");
    using TimedChoiceBase::TimedChoiceBase;

    struct Solid {
        const char* name;
        const char* section;
    };
    static std::span<const Solid> solids();

    static ArcadeRound _section(std::mt19937& random);
    static ArcadeRound _volume(std::mt19937& random);
    static ArcadeRound _area(std::mt19937& random);
    // The same questions from given numbers.
    static ArcadeRound section_round(std::mt19937& random, const Solid& solid);
    static ArcadeRound volume_round(std::mt19937& random, int k);
    static ArcadeRound area_round(std::mt19937& random, int k);
    // Three sections, three volumes, three areas.
    static std::vector<ArcadeRound> rounds(std::mt19937& random);

protected:
    void _configure() override { _configure_from(TimedChoiceSettings::of("liquid_factory")); }
    std::vector<ArcadeRound> _build_rounds() override { return rounds(rng()); }
};
