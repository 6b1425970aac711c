#pragma once
#include <QString>

class QRegularExpression;

namespace ArcadeText {
// The plain-text formulas of an Arabic line ("c = -4", "[0, 4]", "A(1, 2)", "20%") each set apart
// as a left-to-right run, so the bidirectional order neither splits nor turns them: "c = -4"
// would otherwise read "c = 4-" in a right-to-left line, and a line break could fall inside it.
// Its spaces become no-break spaces. A run is a stretch without Arabic letters
// or line breaks that holds a Latin letter or a digit, without the spaces and sentence marks at
// its ends. The text is otherwise kept as it is.
QString isolate_formulas(const QString& text);

// As isolate_formulas, with the first match of `piece` (a formula that holds Arabic words or
// marks, like "sin(الزاوية)" or "PGCD(6 ، 10)") kept whole as one left-to-right run.
QString isolate_formulas_with(const QString& text, const QRegularExpression& piece);

// The score line of a game's header: "⭐ points", with "  🔥×run" while the run is 2 or more.
QString score_line(int score, int combo);
}  // namespace ArcadeText
