#pragma once
#include "quiz/ArcadeGameBase.h"

#include <QPointer>
#include <QString>
#include <random>
#include <set>
#include <vector>

class DerivativePreview;
class KitButton;
class QLabel;

// Five functions and their five derivatives, shuffled apart: the pupil taps a function, then its
// derivative. A right pair locks with the rule behind it; a wrong one shows the rule as a hint.
class DerivativeMatchGame : public ArcadeGameBase {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/derivative_match/DerivativeMatchGame");
    static constexpr int ROUND_PAIRS = 5;
    static constexpr double WRONG_PAUSE = 0.6;
    static constexpr double END_PAUSE = 0.6;

    struct Pair {
        const char* f;      // display text
        const char* f_tex;  // empty: the display text
        const char* d;
        const char* d_tex;
    };
    static const std::vector<Pair>& PAIRS();
    static QString tex_of(const Pair& pair, bool derivative);
    // Five pairs, none of whose texts stands in both columns (eˣ → eˣ aside).
    static std::vector<Pair> choose(std::mt19937& random);
    static QString _rule(const QString& function);

    explicit DerivativeMatchGame(QWidget* parent = nullptr);

    const std::vector<Pair>& pairs() const { return _pairs; }
    int selected() const { return _selected; }
    int matched() const { return _matched; }
    int clean() const { return _clean; }
    bool busy() const { return _busy; }
    int score() const { return _score; }
    int best_combo() const { return _best_combo; }
    KitButton* function_card(int pair) const;
    KitButton* derivative_card(int pair) const;
    DerivativePreview* preview() const { return _preview; }
    void tap_function(int pair);
    void tap_derivative(int pair);
    // For the snapshot tool: one pair matched and the next function selected.
    Q_INVOKABLE void snap_match_one();

protected:
    void _configure() override;
    void _start_game() override;

private:
    void _style_card(KitButton* card, bool selected);
    void _after_wrong(int pair);

    std::vector<Pair> _pairs;
    int _selected = -1;
    int _matched = 0;
    int _clean = 0;
    std::set<int> _tried_wrong;
    int _combo = 0;
    int _best_combo = 0;
    int _score = 0;
    bool _busy = false;
    bool _ending = false;
    QLabel* _progress = nullptr;
    QLabel* _score_label = nullptr;
    QLabel* _status = nullptr;
    DerivativePreview* _preview = nullptr;
    std::vector<KitButton*> _function_cards;
    std::vector<KitButton*> _derivative_cards;  // by pair
};
