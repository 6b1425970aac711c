#pragma once
#include "graph/ExprNode.h"

#include <QColor>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

// One column of a function study's table: an end of the study interval (every flag false), a root
// of f, a pole (a forbidden value) or a critical point; one break may carry several flags.
struct StudyBreak {
    double x = 0.0;
    bool root = false;
    bool pole = false;
    bool crit = false;
};

// The unified sign and variation table of a function study, drawn as a pupil writes it on paper:
// the x row, the sign of f′ per interval, the arrows of f with the extrema, the sign of f. It
// computes nothing but signs: every cell comes from f and f′ at the breaks and at the middle of
// each interval. It reads left to right whatever the page's direction.
class SignVarTableCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr int MIN_HEIGHT = 320;
    static constexpr double PAD = 8, HEADER_W = 84;
    static constexpr double Y0 = 8, Y1 = 52, Y2 = 102, Y3 = 218, Y4 = 288;
    static inline const QString PLACEHOLDER = QStringLiteral("أدخِل دالة ثم اضغط «حلّل» لعرض الجدول الموحّد.");
    static inline const QString UNDEFINED = QStringLiteral("غير معرّفة");

    enum class Ink { Text, Muted, Frame, Pos, Neg, Root, Crit, Pole };
    enum class Arrow { None, Up, Down, Level };
    enum class Extremum { None, Plain, Max, Min };

    // Every text of the table with where its ink stands, so none collides with another.
    enum class Role { Header, Label, FpSign, FpZero, Sign, SignZero, Value, Tag };
    struct Text {
        QString s;
        QRectF rect;      // the ink's box
        QPointF baseline;  // left end of the baseline
        double px = 0;
        Ink ink = Ink::Text;
        Role role = Role::Header;
        int at = -1;  // the column or interval it belongs to, -1 for a row header
    };
    // The smallest size any text shrinks to on a crowded table.
    static constexpr double MIN_PX = 8;

    // What one column shows.
    struct Column {
        double sx = 0;
        QString label;
        Ink ink = Ink::Text;
        bool double_bar = false;  // a pole inside the interval
        bool line = false;        // any other inner break
        bool fp_zero = false;     // "0" in the f′ row
        bool f_zero = false;      // the amber dot and "0" in the sign row
        Extremum ext = Extremum::None;
        QString value;  // "f=…" when ext is not None
        QPointF ext_dot;   // the extremum's dot, where the arrows meet
        QPointF zero_dot;  // the amber dot of a root in the sign row
    };
    // What one interval between two columns shows.
    struct Interval {
        double c = 0;
        QString fp;  // "+", "−", "0" or "?"
        Ink fp_ink = Ink::Muted;
        Arrow arrow = Arrow::None;
        QString sign;  // "+", "−", "0" or UNDEFINED
        Ink sign_ink = Ink::Muted;
        QLineF arrow_line;  // tail to tip, when there is an arrow
    };
    struct Table {
        bool placeholder = true;
        std::vector<Column> columns;
        std::vector<Interval> intervals;
        std::vector<Text> texts;
    };

    explicit SignVarTableCanvas(QWidget* parent = nullptr);
    ~SignVarTableCanvas() override;

    Expr f_tree, fp_tree;
    std::vector<StudyBreak> breaks;
    bool neg_inf = false, pos_inf = false;

    void set_data(Expr f, Expr fp, std::vector<StudyBreak> breaks, bool neg_inf = false, bool pos_inf = false);
    // The cells and every text as drawn at the current width.
    Table table() const;
    QColor ink(Ink which) const;

    // Integers within 0.001, else two decimals.
    static QString number_text(double v);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void lay_out(Table& t) const;
    struct Colours;
    std::unique_ptr<Colours> _colours;
};
