/*
 * Builds questions on the plane sections of solids and on how volume and area grow when lengths
 * are scaled. A drawing method picks a table row or a factor and hands it to its _round
 * counterpart, which works out the answer and the wrong choices. rounds() passes the three drawing
 * methods to in_blocks, and the random engine is the one thing that changes between calls.
 */
#include "arcade/liquid_factory/LiquidFactoryGame.h"

namespace {
using R = ArcadeRound;
// A new row joins the draw by itself, since _section takes its upper bound from std::size.
const LiquidFactoryGame::Solid kSolids[] = {
    {"مخروط", "دائرة"},
    {"أسطوانة", "دائرة"},
    {"هرم قاعدته مربّعة", "مربّع"},
    {"كرة", "دائرة"},
};
QString num(int v) { return QString::number(v); }
}  // namespace

std::span<const LiquidFactoryGame::Solid> LiquidFactoryGame::solids() { return kSolids; }

ArcadeRound LiquidFactoryGame::section_round(std::mt19937& random, const Solid& solid) {
    return R::_mk(random, QStringLiteral("إذا قطعنا %1 بمستوٍ موازٍ للقاعدة، ما شكل المقطع؟").arg(QString::fromUtf8(solid.name)),
                  QString::fromUtf8(solid.section),
                  {QStringLiteral("دائرة"), QStringLiteral("مربّع"), QStringLiteral("مثلث"), QStringLiteral("مستطيل")});
}

ArcadeRound LiquidFactoryGame::_section(std::mt19937& random) {
    return section_round(random, kSolids[size_t(R::draw(random, 0, int(std::size(kSolids)) - 1))]);
}

// Volume grows with the cube of the factor: k = 2 gives 8, against 2, 4, 6 and 9.
ArcadeRound LiquidFactoryGame::volume_round(std::mt19937& random, int k) {
    return R::_mk(random, QStringLiteral("إذا ضربنا أبعاد خزان في %1، بكم يتضاعف حجمه؟").arg(k), num(k * k * k),
                  {num(k), num(k * k), num(3 * k), num(k * k * k + 1)});
}

// Starting at 2 matters: with k = 1, k and k² would equal the right answer k³.
ArcadeRound LiquidFactoryGame::_volume(std::mt19937& random) { return volume_round(random, R::draw(random, 2, 4)); }

// Area grows with the square: k = 3 gives 9, against 3, 27, 6 and 10.
ArcadeRound LiquidFactoryGame::area_round(std::mt19937& random, int k) {
    return R::_mk(random, QStringLiteral("إذا ضربنا أبعاد شكل في %1، بكم تتضاعف مساحته؟").arg(k), num(k * k),
                  {num(k), num(k * k * k), num(2 * k), num(k * k + 1)});
}

ArcadeRound LiquidFactoryGame::_area(std::mt19937& random) { return area_round(random, R::draw(random, 2, 4)); }

std::vector<ArcadeRound> LiquidFactoryGame::rounds(std::mt19937& random) {
    return R::in_blocks(random, {_section, _volume, _area}, 3);
}
