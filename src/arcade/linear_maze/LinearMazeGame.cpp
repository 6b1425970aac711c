/*
 * Makes eight systems of two equations in x and y. _system picks the solution first and then the
 * coefficients, and round_for computes the right-hand sides from both, so the solution is always
 * whole. The small text helpers write each equation the way it is done by hand.
 */
#include "arcade/linear_maze/LinearMazeGame.h"

#include "arcade/QuizArcadeSettings.h"

#include <cstdlib>

namespace {
// The sign is left out because _lead and _mid write it, and a 1 is dropped: −1, 2 and 5 become -x
// + 2y = 5.
QString coefficient(int v) { return std::abs(v) == 1 ? QString() : QString::number(std::abs(v)); }
QString pair(int x, int y) { return QStringLiteral("(%1 , %2)").arg(x).arg(y); }
}  // namespace

void LinearMazeGame::_configure() { QuizArcadeSettings::of("linear_maze").apply(*this); }

QString LinearMazeGame::_lead(int a) { return (a < 0 ? QStringLiteral("-") : QString()) + coefficient(a) + QLatin1Char('x'); }

QString LinearMazeGame::_mid(int b) { return (b < 0 ? QStringLiteral(" - ") : QStringLiteral(" + ")) + coefficient(b) + QLatin1Char('y'); }

QString LinearMazeGame::_eq(int a, int b, int c) { return _lead(a) + _mid(b) + QStringLiteral(" = ") + QString::number(c); }

ArcadeRound LinearMazeGame::round_for(std::mt19937& random, int x, int y, int a1, int b1, int a2, int b2) {
    // x = 2, y = −1 with coefficients 3, 1 and 1, −2 give 3x + y = 5 and x - 2y = 4. The pair
    // satisfies both by construction, but is the only solution just when a1·b2 − a2·b1 is not 0.
    const int c1 = a1 * x + b1 * y, c2 = a2 * x + b2 * y;
    return ArcadeRound::_mk(random,
                            QStringLiteral("الباب مقفل برمزين (x, y). حلّ الجملة:\n%1\n%2").arg(_eq(a1, b1, c1), _eq(a2, b2, c2)),
                            pair(x, y), {pair(y, x), pair(x + 1, y - 1), pair(-x, y), pair(x, -y)},
                            QStringLiteral("استعمل التعويض أو الجمع لإقصاء أحد المجهولين."));
}

ArcadeRound LinearMazeGame::_system(std::mt19937& random) {
    const int x = ArcadeRound::draw(random, -5, 5);
    const int y = ArcadeRound::draw(random, -5, 5);
    int a1 = 0, b1 = 0, a2 = 0, b2 = 0;
    // All four are replaced together, since a singular system is a matter of both rows: 1, −1 and
    // −2, 2 give 1·2 − (−2)·(−1) = 0.
    auto draw_all = [&] {
        a1 = ArcadeRound::draw(random, -3, 3);
        b1 = ArcadeRound::draw(random, -3, 3);
        a2 = ArcadeRound::draw(random, -3, 3);
        b2 = ArcadeRound::draw(random, -3, 3);
    };
    draw_all();
    // A zero coefficient or a singular system is drawn again, a bounded number of times.
    for (int redraw = 0; redraw < REDRAWS && (a1 == 0 || b1 == 0 || a2 == 0 || b2 == 0 || a1 * b2 - a2 * b1 == 0); ++redraw)
        draw_all();
    return round_for(random, x, y, a1, b1, a2, b2);
}

std::vector<ArcadeRound> LinearMazeGame::rounds(std::mt19937& random) {
    std::vector<ArcadeRound> out;
    for (int i = 0; i < 8; ++i) out.push_back(_system(random));
    return out;
}
