#pragma once
#include "engine/Screen.h"
#include "graph/ExprNode.h"
#include "graph/GraphAnalysis.h"
#include "graph/GraphLimits.h"
#include "graph/SignVarTableCanvas.h"

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <utility>
#include <vector>

class GameSessionGuard;
class GraphCanvas;
class KitButton;
class Layer;
class MathTeXLabel;
class PinchPanZoom;
class QAbstractButton;
class QLabel;
class QLineEdit;

// `games/graph_calculator/GraphCalculatorGame`, the graphing tool: f and g typed with a symbols
// keypad or picked from ready-made functions, plotted on the plot canvas, shown full screen. It
// keeps no score and writes no file. The study modals are members of this screen too; the members
// they share (the modal frame, wide buttons, rich text, formula lines, step cards, the number
// reader and formats) are the kit below.
class GraphCalculatorGame : public Screen {
    Q_OBJECT
public:
    static inline const QString PATH = QStringLiteral("games/graph_calculator/GraphCalculatorGame");

    static inline const QColor C_POS = QColor::fromRgbF(0.086f, 0.662f, 0.443f);
    static inline const QColor C_NEG = QColor::fromRgbF(0.862f, 0.27f, 0.27f);
    static inline const QColor C_INFO = QColor::fromRgbF(0.62f, 0.65f, 0.78f);
    static inline const QColor C_ERR = QColor::fromRgbF(0.86f, 0.27f, 0.27f);
    static inline const QColor C_MUTE = QColor::fromRgbF(0.6f, 0.63f, 0.75f);
    static inline const QColor C_EQ = QColor::fromRgbF(0.83f, 0.88f, 0.99f);
    static inline const QColor C_HEAD{0xC9, 0xCF, 0xE8};  // headings of the limit and derivative blocks
    static inline const QColor C_G = QColor::fromRgbF(0.357f, 0.635f, 1.0f);  // the g curve's blue
    static inline const QColor STUDY_TEXT_LIGHT{0x25, 0x2D, 0x3D};
    static inline const QColor STUDY_TEXT_DARK{0xF4, 0xF8, 0xFD};
    static inline const QString STUDY_ARABIC = QStringLiteral("fonts/NotoSansArabic-Regular.ttf");
    static inline const QString STUDY_BOLD = QStringLiteral("fonts/NotoSansArabic-Bold.ttf");
    static inline const QString STUDY_MATH = QStringLiteral("fonts/DejaVuSans.ttf");

    static constexpr int FULLSCREEN_LAYER = 125;
    static constexpr double MODAL_DIM = 0.55;
    static constexpr double MIN_CONTRAST = 4.5;
    static inline const QString BACKSPACE = QStringLiteral("__BKSP__");
    static inline const QString CLEAR = QStringLiteral("__CLEAR__");
    static inline const QString PLOTTED =
        QStringLiteral("✓ تم التمثيل والتكبير تلقائياً على المنحنى. اسحب للتحريك، واقرص بإصبعين للتكبير/التصغير، وانقر لقراءة نقطة.");
    static inline const QString STUDY_F_LABEL = QStringLiteral("دراسة تغيّرات f(x)");

    struct Choice {
        const char* label;
        const char* payload;  // the formula of a ready-made function, or what a key writes
    };
    static const std::array<Choice, 6> CHIPS;
    static const std::array<Choice, 27> KEYS;  // row by row from the left, five to a row

    explicit GraphCalculatorGame(QWidget* parent = nullptr);
    ~GraphCalculatorGame() override;

    // --- the screen -------------------------------------------------------------------------
    // What _parse read: no tree and no failure for a blank text.
    struct Parsed {
        Expr tree;
        bool failed = false;
    };
    Parsed _parse(const QString& text, const QString& label);
    // A modal's function: clicks, then the tree of the input, or none after the parse error or
    // "⚠ أدخِل دالة …(x) أولاً" on the status line.
    Expr _modal_function(const QLineEdit* input, const QString& letter);
    void _plot();
    void _live_plot();
    void _sync_fs_canvas();
    void _press_key(const QString& payload);
    void _pick_ready(const QString& formula);
    void _paste_into(QLineEdit* input);
    void _toggle_keypad();
    void _open_graph_fullscreen();
    void _close_graph_fullscreen();
    void _on_back();
    // The screen's standard button, appended to parent's box layout.
    KitButton* _add_btn(QWidget* parent, const QString& label, std::function<void()> action, bool expand = false);

    GameSessionGuard* session() const;
    GraphCanvas* canvas() const { return _canvas; }
    GraphCanvas* fullscreen_canvas() const;
    Layer* fullscreen_layer() const;
    QLineEdit* f_input() const { return _f_input; }
    QLineEdit* g_input() const { return _g_input; }
    QLineEdit* active_input() const;
    QLabel* status() const { return _status; }
    QColor status_tint() const { return _status_tint; }
    bool keypad_shown() const;
    double keypad_unit() const { return _kbd_unit; }

    // --- the study modal kit ----------------------------------------------------------------
    struct Modal {
        Layer* layer = nullptr;
        QWidget* box = nullptr;    // the content column, header first
        QWidget* stage = nullptr;  // what a page zoom scales and moves
    };
    // A frame on a new overlay layer of the screen; the caller registers it with its close action.
    Modal _make_modal(int layer_num);
    // A modal replacing the one held in `slot`: named, held there, and its back key bound to
    // `closer` for this opening only (one replaced by a second opening closes nothing).
    Modal _open_modal(int layer_num, QPointer<Layer> GraphCalculatorGame::*slot, const QString& name,
                      void (GraphCalculatorGame::*closer)(), std::function<void()>* close_out);
    void _modal_header(QWidget* box, const QString& title, std::function<void()> close_cb);
    KitButton* _add_wide_btn(QWidget* parent, const QString& label, std::function<void()> cb);
    // A label showing our bracket tags (set_tags below); its text is never read as markup.
    QLabel* _make_rich(QWidget* parent);
    static void set_tags(QLabel* rich, const QString& tagged);
    MathTeXLabel* _math_line(QWidget* parent, const QString& src, int size, const QColor& col);
    QColor _readable_math_color(const QColor& ink) const;
    QWidget* _make_math_box(QWidget* parent);
    // Every child removed: out of sight at once, freed at the end of the frame.
    static void _clear_box(QWidget* box);
    QWidget* _add_step_card(QWidget* parent, const QString& num_label, const QString& title, const QString& detail);
    void _on_step_toggled(bool toggled_on, QAbstractButton* head, QWidget* body, const QString& prefix);
    static double _read_float(const QLineEdit* le, double def);

    static QString _fmt(double v);
    static QString _fmt2(double v);
    static QString _fmt_exact(double v);
    static QString _tex(double v);
    static QString _tex_exact(double v);
    static std::vector<double> _find_roots(const Expr& tree, double a, double b);
    static double _numeric_integral(const Expr& tree, double a, double b);
    static bool _node_has_var(const Expr& node);

    // --- solve and area modals, the page zoom, the text-size pass, the bound reader ------------
    static constexpr int SOLVE_LAYER = 123;
    static constexpr int AREA_LAYER = 125;
    static constexpr int INTEGRAL_LAYER = 122;
    static constexpr double SOLVE_FROM = -50.0;
    static constexpr double SOLVE_TO = 50.0;
    static constexpr int ABS_STEPS = 2000;
    static constexpr int SIMPSON_STEPS = 1000;
    static constexpr int MAX_CHECK_STEPS = 16000;  // the finest sum that may confirm an antiderivative
    static constexpr int MAX_TRAPEZOIDS = 64000;   // the trapezoids close in by the square of the step
    // The word for a value that does not exist, printed in place of a number.
    static inline const QString UNDEFINED = QStringLiteral("غير معرّفة");

    struct Solution {
        std::vector<double> f_roots, g_roots;
        std::vector<QPointF> points;  // (x, f(x)) where f and g meet
        bool with_g = false;
        // 0 everywhere it is defined: every point is a root, and f = g meets g everywhere.
        bool f_zero = false, g_zero = false, same = false;
    };
    // Whether tree is 0 wherever it is defined on [a, b], to the rounding of terms the size of ref's.
    static bool _vanishes(const Expr& tree, const Expr& ref, double a, double b);
    static Solution _solve(const Expr& f, const Expr& g);
    static QString _solve_text(const Solution& s);
    void _open_solve();
    void _close_solve();

    // What the area modal shows for f and g on [a, b] as typed (b ≤ a is read as a + 1).
    struct AreaResult {
        double a = 0, b = 0, signed_value = 0, geometric = 0;
        Expr primitive;  // H, only when its check passed
        QString text;    // our bracket tags
    };
    static AreaResult _area_between(const Expr& f, const Expr& g, double a, double b);
    static double _numeric_abs_integral(const Expr& f, const Expr& g, double a, double b, int steps = ABS_STEPS);
    // sum(steps), the steps doubled until two sums agree within a tenth of the last decimal shown
    // (beside a pole the first count misses it), up to max_steps; NaN once a sum is. steps: in the
    // first count, out the count of the value.
    static double _settled(const std::function<double(int)>& sum, int& steps, int max_steps = MAX_CHECK_STEPS);
    void _open_area_between();
    void _refresh_area();
    void _close_area();

    static double _read_bound(const QLineEdit* input, double def);
    void _apply_font_scale_tree(QWidget* root);
    void _apply_font_scale_live();
    // The page zoom of the open modal, if it has one.
    PinchPanZoom* page_zoom() const;
    void _page_zoom_step(double factor);
    void _page_zoom_reset();

    // --- the definite-integral modal --------------------------------------------------------
    struct Term {
        int sign = 1;
        Expr node;
    };
    static void _collect_terms(const Expr& node, int sign, std::vector<Term>& terms);
    struct Step {
        QString title, detail;
    };
    static std::vector<Step> _integral_detailed_steps(const Expr& integrand);
    static QString _integral_explain_node(const Expr& node);
    static QString _integral_rule_bin(const Expr& node);
    // The result text (our tags) and the antiderivative's formula line, empty off the exact path.
    struct IntegralResult {
        QString text, primitive_tex;
        bool exact = false;
        bool equal_bounds = false;
        double value = 0;
    };
    static IntegralResult _integral_result(const Expr& integrand, const QString& name, double a0, double b0);
    static bool _bounds_equal(double a0, double b0);
    void _add_integral_btn(QWidget* parent, const QString& label, QLineEdit* input, const QString& letter);
    void _open_integral(QLineEdit* src, const QString& fname);
    void _refresh_integral();
    void _close_integral();
    // Two captioned bound fields (Enter refreshes) and the refresh button under them.
    std::pair<QLineEdit*, QLineEdit*> _bounds_rows(QWidget* box, const QString& a_caption, const QString& a_text,
                                                   const QString& b_caption, const QString& b_text, const QString& action,
                                                   std::function<void()> refresh);
    void _add_separator(QWidget* box);
    void _end_column(QWidget* box);
    static KitButton* _full_width(KitButton* button);
    void _add_int_const(QWidget* parent, const QString& label, const QString& payload);
    void _insert_int_const(const QString& payload);

    // --- the theorems modal and the integral lab -------------------------------------------
    static constexpr int THEOREMS_LAYER = 126;
    static constexpr int INTEGRAL_LAB_LAYER = 125;
    static constexpr int SOLVE_SAMPLES = 2000;  // steps of _solve_val's scan
    static inline const QString LAB_BUTTON = QStringLiteral("∫  مختبر التكامل التفاعلي · 3AS");
    static inline const QString THEOREMS_BUTTON = QStringLiteral("📐  مبرهنتا القيمة المتوسطة (TVI و TAF)");
    // The two sections' texts (our tags) for f on [a, b] and the target k.
    static QString _tvi_text(const Expr& f, double a, double b, double k);
    static QString _taf_text(const Expr& f, double a, double b);
    // Whether f is undefined at some point of [a, b] or has a pole or a jump inside it.
    static bool _th_broken(const Expr& f, double a, double b);
    static std::vector<double> _solve_val(const Expr& tree, double a, double b, double target);
    static int _is_strictly_monotone(const Expr& fp, double a, double b);
    void _open_theorems();
    void _th_apply_all();
    void _th_apply_tvi();
    void _th_apply_taf();
    void _close_theorems();
    void _open_integral_lab();
    void _close_integral_lab();
    QPointer<Layer> _th_layer, _integral_lab_layer;
    QPointer<QLineEdit> _th_a, _th_b, _th_k;
    QPointer<QLabel> _th_tvi, _th_taf;
    Expr _th_f;

    // The modals' state: none while closed.
    QPointer<Layer> _solve_layer, _area_layer, _integral_layer;
    QPointer<QLabel> _solve_out, _area_out, _int_out;
    QPointer<QLineEdit> _area_a, _area_b, _int_a, _int_b, _int_active;
    QPointer<GraphCanvas> _int_canvas;
    QPointer<MathTeXLabel> _int_math;
    QPointer<PinchPanZoom> _int_pinch;
    QString _integral_name;
    Expr _integral_tree;
    double _int_fit_a = 0, _int_fit_b = 0;
    bool _int_fitted = false;

    // The colour rule without a screen: the study text colour for a pale ink, else the first of
    // 21 blends toward it that reads at MIN_CONTRAST on the background, else the study colour.
    static QColor readable_on(const QColor& ink, const QColor& background, bool light);
    // The blends alone, for tints that keep their hue (labels, the status line).
    static QColor legible_on(const QColor& ink, const QColor& background, bool light);
    static double contrast(const QColor& a, const QColor& b);
    static QColor study_text(bool light) { return light ? STUDY_TEXT_LIGHT : STUDY_TEXT_DARK; }
    // The background formula lines are drawn on: the theme's flat panel colour, else the surface.
    static QColor panel_background();

    // --- the limit, continuity, asymptote and tangent writers; the asymptote probes ----------
    using Coeffs = GraphLimits::Coeffs;
    void _fill_limits_full(QWidget* box, const Expr& tree, double a, double b, const std::vector<double>& poles,
                           bool neg_inf, bool pos_inf);
    void _fill_asymptotes_full(QWidget* box, const Expr& tree, const std::vector<double>& poles, bool neg_inf, bool pos_inf);
    // With the tree, points inside [a, b] where f jumps between finite values are listed too.
    void _fill_continuity(QWidget* box, double a, double b, const std::vector<double>& poles, bool neg_inf = false,
                          bool pos_inf = false, const Expr& tree = {});
    void _fill_tangent(QWidget* box, const QString& name, const Expr& prime_tree, const Expr& f_tree, double x0);
    void _limit_steps_inf(QWidget* box, const Expr& tree, int sgn, const QString& fname);
    void _limit_steps_finite(QWidget* box, const Expr& tree, double x0, int side, const QString& fname);
    static QString _limit_text(const Expr& tree, double x0, int side);
    static QString _inf_lim_text(const Expr& tree, int sgn);
    static QString _lim_src(const QString& lhs, const QString& val);
    static bool _limit_is_quotient(const Expr& node);
    static bool _limit_tree_has_call(const Expr& node, const QString& fname);
    static std::optional<Coeffs> _limit_poly_coeffs(const Expr& node);
    static Coeffs _limit_poly_mul(const Coeffs& A, const Coeffs& B);
    static int _limit_poly_lead_deg(const Coeffs& C);
    static std::optional<Coeffs> _limit_synthetic_div(const Coeffs& C, double r);
    static QString _limit_coeffs_latex(const Coeffs& C);
    static QString _limit_lead_latex(double coef, int deg);
    static QString _obl_latex(double m, double p);
    static QString _tangent_latex(double slope, double y0, double x0);
    // An excluded point is a vertical asymptote when f tends to ±∞ on one side of it.
    static bool _is_vertical_asymptote(const Expr& tree, double p);
    // Inner points of [a, b] where f is finite on both sides but jumps, ascending, at most 12.
    static std::vector<double> _jump_points(const Expr& tree, double a, double b, const std::vector<double>& poles);

    struct Oblique {
        bool ok = false;
        double m = 0.0, p = 0.0;
    };
    static double _inf_lim_value(const Expr& tree, int s);
    static Oblique _oblique(const Expr& tree, int s);
    static bool _obl_eq(const std::vector<double>& a, const std::vector<double>& b);
    void _recompute_asym_geometry(const Expr& f, const std::vector<double>& excluded);
    void _toggle_asymptotes();

    // --- the full function study ---------------------------------------------------------------
    static constexpr int STUDY_LAYER = 120;
    static constexpr double STUDY_OPEN_LO = -20.0;  // a side open to infinity, for the plots
    static constexpr double STUDY_OPEN_HI = 20.0;
    static constexpr int STUDY_MAX_EXCLUDED = 12;
    static constexpr int STUDY_MAX_BREAKS = 24;
    static constexpr double STUDY_INSIDE = 0.001;  // how far inside the bounds an inner point lies
    static constexpr double STUDY_MERGE = 0.03;    // closer points are one column
    // The table's columns on [a, b]: the bounds, then roots of f, excluded points, the domain's open
    // ends (`edges` with `pole`), critical points, then unmarked columns where the domain stops at a
    // point of it (`edges` without a flag) or a sign turns without a zero, merged in that order. An
    // open side is searched out to GraphAnalysis::DOMAIN_LO/HI and its end placed beyond the last
    // column there.
    static std::vector<StudyBreak> _study_breaks(const Expr& f, const Expr& fp, double a, double b,
                                                 const std::vector<double>& excluded, bool neg_inf = false,
                                                 bool pos_inf = false, const std::vector<StudyBreak>& edges = {});
    // What one refresh studies on [a, b] (a side open to infinity at STUDY_OPEN_LO/HI): the
    // domain clipped to it, its excluded points placed again where f blows up (at most
    // STUDY_MAX_EXCLUDED, nearest 0, ascending), the points the asymptote writers test (those and
    // the open ends of the pieces where |f| grows without bound) and the table's columns. `empty`
    // when the interval misses the domain.
    struct StudyPlan {
        bool empty = true;
        Domain pieces;
        std::vector<double> excluded;
        std::vector<double> asymptote_points;
        std::vector<StudyBreak> breaks;
    };
    static StudyPlan _study_plan(const Expr& f, const Expr& fp, const Domain& domain, double a, double b,
                                 bool neg_inf, bool pos_inf);
    // Flags the first entry within STUDY_MERGE of x, else appends a new one.
    static void _merge_break(std::vector<StudyBreak>& list, double x, bool StudyBreak::*flag);
    // The coloured lines under the table (our tags).
    static QString _study_sign_summary(const std::vector<StudyBreak>& breaks);

    // The asymptotes of the last refreshed study: they stay on the plots until the next refresh.
    std::vector<double> _asym_v_cache, _asym_h_cache;
    std::vector<std::vector<double>> _asym_o_cache;  // [m, p] pairs
    bool _asym_visible = false;
    QString _st_name = QStringLiteral("f");  // the studied function's letter
    QPointer<GraphCanvas> _st_canvas;        // the study's own plot while it is open

    // The study modal over the whole screen: one scrolling page recomputed for each interval.
    static constexpr double STUDY_DEFAULT_A = -10.0;
    static constexpr double STUDY_DEFAULT_B = 10.0;
    void _add_study_btn(QWidget* parent, const QString& label, QLineEdit* input, const QString& letter);
    void _open_study(QLineEdit* input, const QString& letter);
    void _refresh_study2();
    void _on_st_neg_inf(bool on);
    void _on_st_pos_inf(bool on);
    void _apply_study_inf_ui();
    void _eval_study_point();
    void _study_put_prime_in_g();
    void _close_study();
    QColor _study_text_color(bool secondary = false) const;
    void _style_study_typography(QWidget* box);
    void _prepare_study_controls(QWidget* tree);
    void _study_heading(QLabel* label);
    static QString _step_line_source(const QString& step);

    // What outlives the modal: the trees, the interval, the toggles and the caches of one tree.
    QPointer<Layer> _st_layer;
    Expr _st_f, _st_fp, _st_fpp;
    double _st_a = STUDY_DEFAULT_A, _st_b = STUDY_DEFAULT_B;
    bool _st_neg_inf = false, _st_pos_inf = false;
    Expr _st_dom_for;  // the tree the two caches belong to, by identity
    Domain _st_dom_cache;
    QStringList _st_dsteps_cache;
    QPointer<PinchPanZoom> _st_pinch;
    // The open modal's parts, none while it is closed.
    QPointer<MathTeXLabel> _st_func_line, _st_domain_line, _st_interval_line, _st_prime_line;
    QPointer<QLabel> _st_warn, _st_summary;
    QPointer<QLineEdit> _st_in_a, _st_in_b, _st_x0;
    QPointer<QAbstractButton> _st_neg_btn, _st_pos_btn;
    QPointer<SignVarTableCanvas> _st_table;
    QPointer<QWidget> _st_steps, _st_tangent, _st_limits, _st_asym, _st_cont;

protected:
    void ready() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _build_layout();
    QWidget* _formula_row(QWidget* parent, const QString& caption, const QColor& ink, const QString& placeholder,
                          QLineEdit*& input, const char* name);
    QWidget* _build_keypad(QWidget* parent);
    void _show_keypad(bool shown);
    void _set_status(const QString& text, const QColor& tint);
    QColor _tint(const QColor& ink) const;  // legible on the page
    bool _light() const;
    static QWidget* _input_stop(QWidget* parent, const QColor& fill);

    QPointer<GameSessionGuard> _session;
    GraphCanvas* _canvas = nullptr;
    QLineEdit* _f_input = nullptr;
    QLineEdit* _g_input = nullptr;
    QPointer<QLineEdit> _active_input;
    QLabel* _status = nullptr;
    QColor _status_tint;
    KitButton* _kbd_toggle = nullptr;
    QWidget* _kbd_wrap = nullptr;
    QWidget* _chips = nullptr;
    double _kbd_unit = 1.0;
    QPointer<Layer> _graph_fs_layer;
    QPointer<GraphCanvas> _fs_canvas;
};
