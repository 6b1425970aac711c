/*
 * Asks for the shape of a plane section or the volume of a solid. rounds() gets a shuffled list of
 * kinds and calls _cut_round or _volume_round for each, and these draw a table row or a solid with
 * its measures and pass them to cut_round or volume_round. Volumes stay whole numbers, with π kept
 * as a symbol and the pyramid's height a multiple of 3.
 */
#include "arcade/space_engineer/SpaceEngineerGame.h"

#include "arcade/QuizArcadeSettings.h"

// Spell each shape exactly as in SHAPES: cut_round compares the texts to leave the right one out
// of the wrong choices. The cylinder comes twice because the direction of the cut changes the
// section.
const std::array<SpaceEngineerGame::Cut, 6> SpaceEngineerGame::CUTS{{
    {"قطع مكعّب بمستوٍ يوازي أحد أوجهه", "مربّع"},
    {"قطع متوازي مستطيلات بمستوٍ يوازي القاعدة", "مستطيل"},
    {"قطع أسطوانة بمستوٍ يوازي القاعدة", "دائرة"},
    {"قطع أسطوانة بمستوٍ يمرّ بمحورها", "مستطيل"},
    {"قطع هرم رباعي بمستوٍ يوازي القاعدة", "مربّع"},
    {"قطع كرة بأي مستوٍ", "دائرة"},
}};

// The triangle answers no row of CUTS and serves only as a wrong choice.
const std::array<const char*, 4> SpaceEngineerGame::SHAPES{"مربّع", "مستطيل", "مثلث", "دائرة"};

void SpaceEngineerGame::_configure() { QuizArcadeSettings::of("space_engineer").apply(*this); }

// row must lie between 0 and 5, since operator[] on the array does not check it.
ArcadeRound SpaceEngineerGame::cut_round(std::mt19937& random, int row) {
    const Cut& cut = CUTS[size_t(row)];
    const QString shape = QString::fromUtf8(cut.shape);
    QVariantList others;
    for (const char* s : SHAPES)
        if (QString::fromUtf8(s) != shape) others << QString::fromUtf8(s);
    return ArcadeRound::_mk(random, QStringLiteral("%1.\nما شكل المقطع الناتج؟").arg(QString::fromUtf8(cut.situation)),
                            shape, others, QStringLiteral("تخيّل المستوي وهو يقطع المجسم."));
}

ArcadeRound SpaceEngineerGame::volume_round(std::mt19937& random, Solid solid, int p, int q, int s) {
    switch (solid) {
    case Solid::Cube: {
        // An edge of 4 gives 64; 16 is the area of a face and 96 that of all six.
        const int a = p;
        return ArcadeRound::_mk(random, QStringLiteral("احسب حجم مكعّب طول حرفه %1").arg(a), QString::number(a * a * a),
                                {a * a, 3 * a, a * a * a + a, 6 * a * a}, QStringLiteral("حجم المكعّب = a³."));
    }
    case Solid::Cuboid: {
        // 4 × 3 × 2 gives 24, against 9, the sum of the sides, 52, the surface, and the near
        // misses 28 and 22.
        const int l = p, w = q, h = s, v = l * w * h;
        return ArcadeRound::_mk(random, QStringLiteral("احسب حجم متوازي مستطيلات أبعاده %1×%2×%3").arg(l).arg(w).arg(h),
                                QString::number(v), {l + w + h, v + l, 2 * (l * w + w * h + l * h), v - h},
                                QStringLiteral("الحجم = الطول × العرض × الارتفاع."));
    }
    case Solid::Cylinder: {
        // r = 3, h = 2 gives 18π. The choice 72π comes from squaring the diameter instead of the
        // radius, and 6π from not squaring at all.
        const int r = p, h = q;
        auto pi = [](int k) { return QStringLiteral("%1π").arg(k); };
        return ArcadeRound::_mk(random,
                                QStringLiteral("احسب حجم أسطوانة نصف قطرها %1 وارتفاعها %2 (بدلالة π)").arg(r).arg(h),
                                pi(r * r * h), {pi(r * h), pi(4 * r * r * h), pi(r * r), pi(r * r * h + r)},
                                QStringLiteral("حجم الأسطوانة = π·r²·h."));
    }
    // The pyramid is handled after the switch, so that every path through the function returns a
    // round.
    case Solid::Pyramid:
        break;
    }
    // q is a third of the height, which makes the division by 3 exact: a = 4, q = 2 gives h = 6
    // and 96 / 3 = 32. Forgetting the division gives the wrong choice 96.
    const int a = p, h = 3 * q, v = a * a * h / 3;
    return ArcadeRound::_mk(random, QStringLiteral("احسب حجم هرم قاعدته مربّع طول ضلعه %1 وارتفاعه %2").arg(a).arg(h),
                            QString::number(v), {a * a * h, v + a, a * a, 2 * a * a * h / 3},
                            QStringLiteral("حجم الهرم = (مساحة القاعدة × الارتفاع) ÷ 3."));
}

ArcadeRound SpaceEngineerGame::_cut_round(std::mt19937& random) {
    return cut_round(random, ArcadeRound::draw(random, 0, int(CUTS.size()) - 1));
}

ArcadeRound SpaceEngineerGame::_volume_round(std::mt19937& random) {
    // The numbers 0 to 3 follow the order of the Solid enum; a solid added there is not drawn
    // until the upper bound grows.
    const auto solid = Solid(ArcadeRound::draw(random, 0, 3));
    switch (solid) {
    case Solid::Cube:
        return volume_round(random, solid, ArcadeRound::draw(random, 2, 6));
    case Solid::Cuboid: {
        // Drawn in statements of their own because C++ leaves the evaluation order of arguments
        // open, and two draws in one call could swap their values.
        const int l = ArcadeRound::draw(random, 2, 7);
        const int w = ArcadeRound::draw(random, 2, 6);
        return volume_round(random, solid, l, w, ArcadeRound::draw(random, 2, 5));
    }
    case Solid::Cylinder: {
        const int r = ArcadeRound::draw(random, 2, 5);
        return volume_round(random, solid, r, ArcadeRound::draw(random, 2, 6));
    }
    case Solid::Pyramid:
        break;
    }
    const int a = ArcadeRound::draw(random, 2, 6);
    // Draws a third of the height, so heights run from 3 to 12.
    return volume_round(random, solid, a, ArcadeRound::draw(random, 1, 4));
}

std::vector<ArcadeRound> SpaceEngineerGame::rounds(std::mt19937& random) {
    std::vector<ArcadeRound> out;
    // {4, 4} asks for four rounds of kind 0, the sections, and four of kind 1, the volumes.
    for (int kind : ArcadeRound::shuffled_kinds(random, {4, 4})) out.push_back(kind == 0 ? _cut_round(random) : _volume_round(random));
    return out;
}
