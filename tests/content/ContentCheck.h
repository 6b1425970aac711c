#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <nlohmann/json_fwd.hpp>

// Checks the packaged lessons and flashcard banks against their formats, the curriculum tables and
// the maths-text rules, so a faulty card is caught before a pupil meets it. It reads the files as
// packaged (through Paths), without the loaders, and names the file and the card of each fault.
namespace ContentCheck {

struct Finding {
    QString file;     // packaged path, e.g. "flashcards/ported/4AM_M1.json"
    QString card;     // card id, or empty for a lesson or a whole file
    QString message;
};

struct Report {
    QList<Finding> findings;
    QMap<QString, int> lessons_per_year;  // year code -> lesson documents
    QMap<QString, int> mcq_per_bank;      // bank name -> multiple-choice cards
    QMap<QString, int> input_per_bank;    // bank name -> typed-answer cards
    QMap<QString, QList<int>> focus_stages; // focus deck -> its four-option cards at stages 1 to 5
    QMap<QString, int> guided_per_module; // guided-steps module id -> tasks
    QMap<QString, int> adaptive_per_skill; // adaptive skill id -> bank questions
    QMap<QString, int> long_per_module;    // "year module" -> long exercises of the series
    QMap<QString, QString> exam_points;    // exam bank -> its exercises' points, "3 + 3 + ..."
    QMap<QString, int> sprint_per_year;    // year code -> true-false statements
    QMap<QString, int> papers_per_type;    // "bem" / "bac" -> papers of the index
    QMap<QString, int> card_bank_size;     // Bac card bank -> multiple-choice cards
    QMap<QString, QString> guided_lessons; // guided explainer file -> its topics, steps and questions
    QMap<QString, QStringList> school_lessons; // "4AM bem" -> per lesson its school cards by role

    bool has(const QString& file, const QString& card, const QString& message_part) const;
    QString text() const;    // one line per finding
    QString counts() const;  // lessons per year and cards per bank, for reading at a glance
};

// What a packaged card file under flashcards/ is, by its name; each kind has its own rules.
enum class BankKind {
    ModuleBank,   // ported/<YEAR>_<MODULE> of the programme: at least 12 + 8 cards, all in the general deck
    LessonDeck,   // <YEAR>_MATH_<MODULE>: a lesson's quiz deck, in the general deck
    GeneralDeck,  // ported/ALL
    FocusDeck,    // <YEAR>_FOCUS_<MODULE>: stages 1 to 5, multiple choice only
    FocusUnion,   // <YEAR>_FOCUS_ALL: unchanged copies of the year's focus decks
    DreamDeck,    // DREAM_FOUNDATIONS: no level, a dream topic on every card
    Other,        // the card rules alone
};
struct BankScope {
    BankKind kind = BankKind::Other;
    QString year;
    QString module;
};
BankScope scope_of(const QString& bank);  // bank: the path under flashcards/ without ".json"

// One module of a year's programme.
struct ModuleInfo {
    QString year;
    QString module;
    QString title;
};
const QList<ModuleInfo>& programme();
// Lessons the home hub opens by name, with the year each belongs to.
const QList<QPair<QString, QString>>& hub_lessons();

// Words the badges look for in module titles.
const QStringList& badge_keywords();

// Every file under lessons/ and flashcards/: formats, tags, ids, options, answer specs, maths text,
// the general deck, and the practice banks the lessons name.
Report check_files();
// Adds what the programme requires: a lesson and a bank for each module, and the hub's lessons.
void check_programme(Report& report);

// The guided-steps modules: every answer, mistake and support answer read by the step parser, no
// mistake equal to its answer, a fresh state of every task accepted by the progress store, the
// right choice not always at one place, the Thales figure's lengths, and no published task id
// (`published`: module id -> array of ids, the committed list) missing.
void check_guided(Report& report, const QJsonObject& published);

// The adaptive catalog and every bank it names, the chain-rule bank among them: shapes, ids,
// options and causes, labels and routes, and the questions per phase the engine needs.
void check_adaptive(Report& report);

// The exercise series: the module manifest (every module of each year, its bank packaged, the
// announced count equal to what the module view lists) and the long-exercise index (ids unique
// across every file, the card keys the screen reads, the streams of the module's bank, statements
// that still read right once formatted, Argand figures of finite values whose segments join
// existing points).
void check_series(Report& report);

// The written exam's banks, the Bac card banks, the exam paper index and its papers, and the
// sprint's statements: the banks' points shared out of exactly 20, twelve cards of its module in
// each Bac card bank, every listed paper opening and worth 20, each BEM
// question graded as a typed card, ids safe as INI names, figures that read, complete statements.
void check_exams(Report& report);
bool is_exam_bank(const QString& bank);  // the written exam's banks of open problems
// One typed-answer card (`card` id in `file`) through the validator, as the banks' cards are.
void check_typed_answer(Report& report, const QString& file, const QString& card, const QJsonObject& c);

// The school calendars (terms, months, weeks, ids, teaching order, as the planner reads them), the
// school decks' cards (a lesson of every stream they list through the planner, a role, a skill, basic
// stages, two cards of different skills per role and lesson) and the planner's four questions on every
// day of the 2026-2027 school year for each calendar, with no record and with every card once wrong.
void check_school(Report& report);
// Every chapter title of the general deck non-blank and short enough for a study plan row.
void check_chapter_titles(Report& report);

// A packaged JSON file as nlohmann reads it, discarded when broken and null when missing
// (*present says which); the text at `key` of an object, or empty.
nlohmann::json packaged_json(const QString& file, bool* present = nullptr);
QString text_of(const nlohmann::json& o, const char* key);

// The faults of one maths text (Arabic prose with TeX between `$`); empty when it reads right.
QStringList tex_problems(const QString& text);

// Numeric value of an answer written the way pupils type it ("3/4", "2sqrt(3)", "x^2+1" at x),
// as the answer validator reads it; false when it does not evaluate.
bool evaluate(const QString& typed, double* value, const double* x = nullptr);
// The `{...}` group of a TeX text at i (after blanks), i moved past it; a null string when none.
QString tex_group(const QString& s, int& i);
// The validator's normal form of a text, and its value with every Latin letter a variable
// (`letters`: a-z then A-Z), e as Euler's number, ln() read and juxtaposed factors multiplied.
QString validator_form(const QString& typed);
bool evaluate_with_letters(const QString& cleaned, const double* letters, double* value);

// What a pupil reads, over every JSON file under `dir` (empty: the packaged data): no two options of a
// question equal in value (numbers, expressions in letters by sampling, sets, intervals, pairs), no
// control character, the notation a pupil writes, every shown mistake false where it is a checkable
// equation or congruence, counted nouns in the right number.
void check_wording(Report& report, const QString& dir = QString());
bool options_equal(const QString& a, const QString& b);
bool mistake_is_true(const QString& text);
// The notation faults of a text's formulas between `$` (of all of it when `whole_maths`).
QStringList notation_problems(const QString& text, bool whole_maths = false);
QStringList counted_noun_problems(const QString& text);

// The 3AS geometry studio's labs: six labs with every text (maths texts read right, plain ones
// without TeX), three to five presets that `clean` keeps whole, ten challenges of distinct ids whose
// checks are number or flag measures, each met by its witness state (`witnesses`: lab -> id ->
// state) and none by the lab's default state.
void check_geometry_labs(Report& report, const nlohmann::json& witnesses);
// The runner's hero frames (one size, transparent, about 200 px high) and banner, and the escape
// room's six layers at their rectangles' sizes; read from `dir` when given, else as packaged.
void check_art(Report& report, const QString& dir = QString());

// The guided explainer labs' lesson files of `years` (empty: 4AM, 1AS, 2AS and 3AS): the year's
// topics exactly, each lesson whole (title, goal, six steps with title, body and easy wording, and
// on step 3 distinct options with the answer among them and its why), every text at most 600
// characters and read right in the school's notation ("{,}", " ; ", \sqrt), picker titles short and unique,
// step titles holding an Arabic word.
void check_guided_lessons(Report& report, const QStringList& years = {});
QString guided_lesson_file(const QString& year);  // "games/explainers/guided_<year>.json"
QStringList guided_topics_of(const QString& year); // the topics the year is offered, in the tables' order

}  // namespace ContentCheck
