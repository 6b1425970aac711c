#pragma once
#include "arcade/HeartsGameBase.h"

#include <QPointer>

class QLabel;

// Scientific notation as a race: a number written out, very large or very small, and four lanes
// with notations to pick from. Each right pick moves the rocket a ninth of the way to the flag; a
// wrong pick costs a heart, shows the right lane and a reminder of the rule. No time limit; one
// pick per question.
class TrillionRaceGame : public HeartsGameBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/trillion_race/TrillionRaceGame");
    static inline const QString REMINDER =
        QStringLiteral("الكتابة العلمية a × 10^n حيث 1 ≤ a < 10 ؛ عُدّ الأصفار لإيجاد الأسّ.");
    static constexpr double RIGHT_PAUSE = 0.7;
    static constexpr double WRONG_PAUSE = 0.9;
    static constexpr double GLIDE_TIME = 0.45;
    static constexpr int RIGHT_CONFETTI = 16;
    static constexpr int ROCKET_ROOM = 48;  // the track's run stops this short of its right end
    static constexpr int MIN_RUN = 60;

    explicit TrillionRaceGame(QWidget* parent = nullptr);
    ~TrillionRaceGame() override;

    static int points_for(int combo) { return 15 + 2 * combo; }

    static QString _mant(int c1, int c2);
    static QString _digits(int c1, int c2);
    // The number written out is the mantissa × 10^n (_pos) or × 10^-n (_neg).
    static ArcadeRound _pos(std::mt19937& random, int c1, int c2, int n);
    static ArcadeRound _neg(std::mt19937& random, int c1, int c2, int n);
    static std::vector<ArcadeRound> rounds(std::mt19937& random);

    void _on_pick(int index, int correct_index, QAbstractButton* button);
    bool locked() const { return _locked; }
    bool accepting() const override { return _running && !_locked; }

    // Where the rocket stands and where it is going, from the track's left end.
    QWidget* track() const { return _track; }
    QLabel* rocket() const { return _rocket; }
    int rocket_target_x() const;

protected:
    void _configure() override;
    std::vector<ArcadeRound> _build_rounds() override { return rounds(rng()); }
    QWidget* _make_gauge(QWidget* parent) override;
    void _add_footer(QVBoxLayout* column) override;
    QAbstractButton* _make_option(const QString& text, int index, int correct) override;
    void _round_loaded() override;

private:
    QAbstractButton* _make_lane(const QString& text, int index, int correct_index);
    void _refresh_track();
    void _place_rocket();

    bool _locked = true;
    QWidget* _track = nullptr;
    QLabel* _rocket = nullptr;
    QLabel* _flag = nullptr;
    QLabel* _hint_lbl = nullptr;
};
