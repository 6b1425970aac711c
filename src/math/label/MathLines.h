#pragma once
#include "math/label/MathNode.h"

#include <QString>
#include <vector>

class MathBoxes;

struct MathSegment {
    bool math = false;
    QString text;
};

enum class MathDir { Rtl, Ltr, Neutral };

// The unit lines are built from: a word, a space, a break or a formula, measured at the label's size.
struct MathAtom {
    MathNodePtr node;
    double w = 0, asc = 0, desc = 0;
    bool is_space = false;
    bool is_break = false;
    bool is_math = false;
    // Set by the visual order: a neutral word that reads right to left is shaped so, which
    // mirrors its brackets and quotes.
    bool shape_rtl = false;
    MathDir dir = MathDir::Neutral;
};

struct MathLine {
    std::vector<MathAtom> items;  // reading order
    double w = 0, asc = 0, desc = 0;
};

// The line stage of the math label, free of any widget: atoms from prose and formulas, the split
// of wide formulas, wrapping, right-to-left visual order and alignment.
class MathLines {
public:
    MathLines(const MathBoxes& boxes, int font_size) : _boxes(boxes), _fs(font_size) {}

    void _append_text_atoms(std::vector<MathAtom>& atoms, const QString& t) const;
    void _append_formula_atoms(std::vector<MathAtom>& atoms, const MathNodePtr& node) const;
    std::vector<MathAtom> _responsive_atoms(const std::vector<MathAtom>& atoms, double width) const;
    // A line may end between any two atoms except a formula and a punctuation word touching it.
    std::vector<MathLine> _wrap(const std::vector<MathAtom>& atoms, double wrap_width) const;
    MathLine _finish_line(std::vector<MathAtom> items) const;
    double content_height(const std::vector<MathLine>& lines, double available) const;

    static MathDir _text_dir(const QString& word);
    static void _reorder_rtl(std::vector<MathAtom>& line);
    static double _line_start(const QString& halign, bool is_rtl, double available, double w);
    static double wrap_width(double label_width);
    static double available_width(double label_width);
    static double line_scale(const MathLine& line, double available);

private:
    MathAtom formula_atom(const MathNodePtr& node) const;
    MathAtom word_atom(const QString& word, bool space) const;
    void append_word_atoms(std::vector<MathAtom>& atoms, const QString& word) const;

    const MathBoxes& _boxes;
    int _fs;
};
