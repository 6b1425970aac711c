// The exam banks, the exam papers and the sprint's statements: the rules the screens that read them
// rely on, apart from the module banks' rules.
#include "ContentCheck.h"

#include "engine/Paths.h"
#include "exams/AnnalesPapers.h"
#include "exams/MockExamModel.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace ContentCheck {
namespace {

// Each entry is the path under flashcards/ without ".json"; exam_banks adds both ends to open the
// file. is_exam_bank compares the whole text, so a name passed with its folder or extension does
// not match.
const QStringList EXAM_BANKS = {"ported/4AM_BEM", "ported/2AS_EXAMS", "ported/3AS_EXAMS"};
// The keys sprint looks up in the statements file. A year added to that file is not checked until
// it is listed here too.
const QStringList SPRINT_YEARS = {"1AS", "2AS", "3AS", "4AM"};
const QString SPRINT_FILE = QStringLiteral("games/true_false_sprint/questions.json");
// Compared with QString::size(), which counts UTF-16 units, not bytes; an Arabic letter counts as
// one.
constexpr int MAX_MODULE_TITLE = 256;

// Gathers faults into the caller's report, held by reference, so an Out must not outlive it. A
// fault is recorded and the check carries on, which lets one run name several faults of the same
// card.
struct Out {
    Report& r;
    void fault(const QString& file, const QString& card, const QString& message) { r.findings.append({file, card, message}); }
    void tex(const QString& file, const QString& card, const QString& where, const QString& text) {
        for (const QString& p : tex_problems(text)) fault(file, card, where + ": " + p);
    }
    // A non-empty maths text at `key`; false when it is missing or blank.
    bool text(const QString& file, const QString& card, const QJsonObject& o, const QString& key) {
        const QJsonValue v = o.value(key);
        // A missing key gives an undefined QJsonValue, so isString() turns down absent, null and
        // numeric values alike, and trimmed() turns down a text of blanks.
        if (!v.isString() || v.toString().trimmed().isEmpty()) {
            fault(file, card, QString("\"%1\" must be a non-empty text").arg(key));
            return false;
        }
        tex(file, card, key, v.toString());
        // True means only that a text is there: TeX faults have been recorded by then but do not
        // change the result, so callers can still compare or use the text.
        return true;
    }
};

// Reads a packaged file as JSON. When the read or the parse fails, *ok is false and the result is
// a null value, whose toArray() and toObject() are empty. A document of the wrong shape turns
// empty the same way in the callers, so an isEmpty() test there covers both cases.
QJsonValue read_json(const QString& file, bool* ok) {
    bool read = false;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(Paths::read_packaged(file, &read), &err);
    *ok = read && err.error == QJsonParseError::NoError;
    if (!*ok) return {};
    return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
}

// Points are summed as doubles, and fractions such as 0.1 are not exact in binary, so a sum is
// compared within a small margin and never with ==.
bool near(double a, double b) { return std::fabs(a - b) < 1e-9; }

// Names of sections and keys in the drafts file.
bool ini_safe(const QJsonValue& id) {
    static const QRegularExpression safe("^[A-Za-z0-9_]+$");
    // A numeric id is judged by its digits, 3 as "3". A missing id gives an empty text, which
    // fails because the pattern asks for at least one character.
    const QString text = id.isDouble() ? QString::number(id.toInt()) : id.toString();
    return safe.match(text).hasMatch();
}

void exam_banks(Out& o) {
    for (const QString& bank : EXAM_BANKS) {
        const QString file = "flashcards/" + bank + ".json";
        bool ok = false;
        const QJsonArray cards = read_json(file, &ok).toArray();
        // An object in place of the list lands here as well, since its toArray() is empty. The
        // bank then gets no entry in exam_points.
        if (!ok || cards.isEmpty()) { o.fault(file, "", "the exam bank is missing or holds no exercise"); continue; }
        std::vector<double> weights;
        for (const QJsonValue& cv : cards) {
            const QJsonObject c = cv.toObject();
            const QString id = c.value("id").toString();
            // A card without "validation" counts as multiple choice, so an exam exercise has to
            // state another kind explicitly.
            if (c.value("validation").toString("mcq") == "mcq") o.fault(file, id, "an exam exercise is an open problem, not multiple choice");
            const QJsonValue w = c.value("base_xp");
            if (!w.isDouble() || w.toDouble() <= 0) o.fault(file, id, "\"base_xp\", the exercise's weight, must be a number above 0");
            // The default stands in only for a value that is not a number; a weight of 0 or below
            // is passed on as it is. Pushing one weight for every card, faulty or not, keeps the
            // split computed over the whole bank.
            weights.push_back(w.toDouble(MockExamModel::DEFAULT_WEIGHT));
            // The results name each exercise by its chapter title.
            const QString title = c.value("module_title").toString();
            if (title.trimmed().isEmpty() || title.size() > MAX_MODULE_TITLE)
                o.fault(file, id, QString("\"module_title\" must be a non-blank text of at most %1 characters").arg(MAX_MODULE_TITLE));
        }
        double sum = 0;
        QStringList shown;
        for (double p : MockExamModel::share_points(weights)) {
            // The sum adds the values themselves, not the texts made by fmt, which serve only for
            // the message and the report.
            sum += p;
            shown << MockExamModel::fmt(p);
        }
        // The drift fixes the sum for few exercises only; the weights must share 20 by themselves.
        if (!near(sum, 20.0)) o.fault(file, "", QString("the exercises' points %1 sum to %2, not 20").arg(shown.join(", ")).arg(sum));
        o.r.exam_points[bank] = shown.join(" + ");
    }
}

// The Bac and olympiad card banks: the module of a one-module bank ("3AS_TM_OLYMP_M4" -> "M4"),
// empty for the single olympiad bank, which spans modules.
struct CardBank {
    QString bank;
    QString module;
    int mcq;   // multiple-choice cards it holds at least
    int open;  // open problems it holds at least; none allowed when 0
};
// Built once, on the first call, then shared by reference. The loops give nine module banks and
// seven olympiad banks, and the mixed olympiad bank closes the list; k = 4 in the second loop
// gives "ported/3AS_TM_OLYMP_M4" with module "M4" and at least 8 cards. The bounds must follow the
// packaged banks, because card_banks reports a listed bank that has no file.
const QList<CardBank>& card_bank_list() {
    static const QList<CardBank> list = [] {
        QList<CardBank> l;
        for (int k = 1; k <= 9; ++k) l.append({QString("ported/3AS_TM_M%1").arg(k), QString("M%1").arg(k), 12, 0});
        for (int k = 1; k <= 7; ++k) l.append({QString("ported/3AS_TM_OLYMP_M%1").arg(k), QString("M%1").arg(k), 8, 0});
        l.append({"ported/3AS_TM_OLYMP", QString(), 20, 6});
        return l;
    }();
    return list;
}

bool is_card_bank(const QString& bank) {
    return std::any_of(card_bank_list().begin(), card_bank_list().end(), [&](const CardBank& b) { return b.bank == bank; });
}

void card_banks(Out& o) {
    for (const CardBank& b : card_bank_list()) {
        const QString file = "flashcards/" + b.bank + ".json";
        bool ok = false;
        // ok is not tested: a missing or broken file yields no cards, so mcq stays 0 and the
        // minimum below reports the bank.
        const QJsonArray cards = read_json(file, &ok).toArray();
        int mcq = 0, open = 0;
        for (const QJsonValue& cv : cards) {
            const QJsonObject c = cv.toObject();
            const QString id = c.value("id").toString();
            // A card that is not multiple choice is counted where the bank has a quota of open
            // problems, as ported/3AS_TM_OLYMP does with 6, and is a fault in every other bank. A
            // card without "validation" counts as multiple choice.
            if (c.value("validation").toString("mcq") == "mcq") ++mcq;
            else if (b.open > 0) ++open;
            else o.fault(file, id, "the card quiz plays multiple-choice cards only");
            // The year is compared in every bank, the module only where the bank has one; the
            // mixed bank's empty module switches that half off.
            if (c.value("level").toString() != "3AS" || (!b.module.isEmpty() && c.value("module").toString() != b.module))
                o.fault(file, id, "the card's year and module are not those of its bank");
        }
        if (mcq < b.mcq) o.fault(file, "", QString("%1 multiple-choice cards; the bank holds at least %2").arg(mcq).arg(b.mcq));
        if (open < b.open) o.fault(file, "", QString("%1 open problems; the bank holds at least %2").arg(open).arg(b.open));
        o.r.card_bank_size[b.bank] = mcq;
    }
}

void sprint(Out& o) {
    bool ok = false;
    const QJsonValue doc = read_json(SPRINT_FILE, &ok);
    if (!ok || !doc.isObject()) { o.fault(SPRINT_FILE, "", "the sprint's statements are not a JSON object of years"); return; }
    const QJsonObject years = doc.toObject();
    for (const QString& year : SPRINT_YEARS) {
        const QJsonValue list = years.value(year);
        // A year that fails here is left out of sprint_per_year, and the remaining years are still
        // checked.
        if (!list.isArray() || list.toArray().isEmpty()) { o.fault(SPRINT_FILE, year, "the year is not a list of statements"); continue; }
        QSet<QString> seen;
        int n = 0;
        for (const QJsonValue& ev : list.toArray()) {
            // n goes up before the entry is examined, so the first is "1AS #1" and an entry that
            // is not an object still takes its number. The numbers therefore match positions in
            // the list, and n ends as the list's length.
            const QString where = QString("%1 #%2").arg(year).arg(++n);
            if (!ev.isObject()) { o.fault(SPRINT_FILE, where, "an entry is not an object"); continue; }
            const QJsonObject e = ev.toObject();
            // The single & is deliberate in effect: both calls run, so a missing "true" does not
            // hide a fault in "false". With && the second text would go unchecked whenever the
            // first failed.
            const bool both = o.text(SPRINT_FILE, where, e, "true") & o.text(SPRINT_FILE, where, e, "false");
            o.text(SPRINT_FILE, where, e, "why");
            // simplified() trims and folds runs of blanks into one, so "2 + 2  = 4" and "2 + 2 =
            // 4" read alike. The test waits for both texts, or two missing ones would count as
            // equal.
            if (both && e.value("true").toString().simplified() == e.value("false").toString().simplified())
                o.fault(SPRINT_FILE, where, "the true and the false forms read alike");
            const QString key = e.value("true").toString().simplified();
            // Repeats are judged by the true form alone and within one year: seen is new for each
            // year, so two years may share a statement.
            if (seen.contains(key)) o.fault(SPRINT_FILE, where, "the statement is in the year twice");
            seen.insert(key);
        }
        o.r.sprint_per_year[year] = n;
    }
}

// A question's points, an exercise's points: a number from 0.
double points_of(Out& o, const QString& file, const QString& card, const QJsonObject& x) {
    // A refused value counts as 0, so the total is still computed; the paper may then also be
    // reported for not reaching 20.
    const QJsonValue p = x.value("points");
    if (!p.isDouble() || p.toDouble() < 0) { o.fault(file, card, "\"points\" must be a number not below 0"); return 0; }
    return p.toDouble();
}

// Checks one BEM paper, where points sit on the questions and not on the exercises. q_ids belongs
// to annales and is passed to each BEM paper in turn, so a q_id must be unique across all of them,
// not just within its own paper.
void bem_paper(Out& o, const QString& file, const QJsonObject& paper, QSet<QString>& q_ids) {
    double sum = 0;
    int questions = 0;
    for (const QJsonValue& xv : paper.value("exercises").toArray()) {
        const QJsonObject x = xv.toObject();
        o.text(file, "", x, "title");
        if (x.contains("statement")) o.tex(file, "", "statement", x.value("statement").toString());
        const QJsonArray qs = x.value("questions").toArray();
        if (qs.isEmpty()) o.fault(file, x.value("title").toString(), "an exercise holds no question");
        for (const QJsonValue& qv : qs) {
            const QJsonObject q = qv.toObject();
            const QString id = q.value("q_id").toString();
            ++questions;
            if (id.isEmpty()) o.fault(file, "", "a question has no \"q_id\"");
            if (q_ids.contains(id)) o.fault(file, id, "the q_id is used by another question");
            q_ids.insert(id);
            sum += points_of(o, file, id, q);
            o.text(file, id, q, "prompt");
            o.text(file, id, q, "hint");
            const QJsonArray steps = q.value("solution_steps").toArray();
            if (steps.isEmpty()) o.fault(file, id, "\"solution_steps\" must be a non-empty list of step records");
            // Steps are records with a "text" here, unlike the plain texts of a Bac paper. A bare
            // string becomes an empty object and is reported as lacking its text.
            for (const QJsonValue& s : steps) o.text(file, id, s.toObject(), "text");
            // The typed-answer exercise grades it as a typed card: model answer right, kept mistake wrong.
            QJsonObject as_card = q;
            as_card["validation"] = "input";
            check_typed_answer(o.r, file, id, as_card);
        }
    }
    // Counted over all exercises, so this also catches a paper whose "exercises" is missing or
    // empty, for which the loop never runs.
    if (questions == 0) o.fault(file, "", "the paper holds no question");
    if (!near(sum, 20.0)) o.fault(file, "", QString("the questions' points sum to %1, not 20").arg(sum));
}

void bac_paper(Out& o, const QString& file, const QJsonObject& paper) {
    const QJsonValue exam_id = paper.value("exam_id");
    // Only the end is anchored, so the last two characters decide, from 01 to 99: "bac_07" passes,
    // while "bac_7" and "bac_00" do not.
    static const QRegularExpression numbered("(0[1-9]|[1-9][0-9])$");
    // The explicit isString() is needed because ini_safe accepts numbers too.
    if (!exam_id.isString() || !ini_safe(exam_id) || !numbered.match(exam_id.toString()).hasMatch())
        o.fault(file, "", "\"exam_id\" must be ASCII letters, digits and \"_\", ending in the paper's two-digit number");
    o.text(file, "", paper, "instructions");
    const QJsonArray exercises = paper.value("exercises").toArray();
    if (exercises.isEmpty()) o.fault(file, "", "the paper holds no exercise");
    double sum = 0;
    QSet<QString> ids;
    for (const QJsonValue& xv : exercises) {
        const QJsonObject x = xv.toObject();
        const QJsonValue idv = x.value("id");
        // Turned to text the same way as in ini_safe, so the number 3 and the text "3" count as
        // one id and are reported as a repeat.
        const QString id = idv.isDouble() ? QString::number(idv.toInt()) : idv.toString();
        if (!ini_safe(idv)) o.fault(file, id, "an exercise id must be ASCII letters, digits and \"_\"");
        if (ids.contains(id)) o.fault(file, id, "the exercise id is used twice in the paper");
        ids.insert(id);
        sum += points_of(o, file, id, x);
        o.text(file, id, x, "title");
        o.text(file, id, x, "statement");
        const QJsonArray steps = x.value("solution_steps").toArray();
        if (steps.isEmpty()) o.fault(file, id, "\"solution_steps\" must be a non-empty list of texts");
        for (const QJsonValue& s : steps) {
            if (!s.isString() || s.toString().trimmed().isEmpty()) o.fault(file, id, "a solution step is not a non-empty text");
            else o.tex(file, id, "solution_steps", s.toString());
        }
        if (x.contains("solution_figure")) {
            const QString figure = x.value("solution_figure").toString();
            QImageReader reader(Paths::packaged(figure));
            // The image is decoded, not just found, so a damaged file is caught too. read() comes
            // last in the chain and runs only for a non-empty name without ".." that exists in the
            // package.
            if (figure.isEmpty() || figure.contains("..") || !Paths::packaged_exists(figure) || reader.read().isNull())
                o.fault(file, id, QString("the figure \"%1\" is not a packaged image that reads").arg(figure));
            // A caption is required only beside a figure; an exercise without one needs neither
            // key.
            o.text(file, id, x, "figure_caption");
        }
    }
    if (!near(sum, 20.0)) o.fault(file, "", QString("the exercises' points sum to %1, not 20").arg(sum));
}

// Works in two directions: from the index to each paper it lists, then from the folder back to the
// index. Entries are checked one by one, and a fault in the entry's own fields does not stop its
// paper from being opened, unless its file name is refused.
void annales(Out& o) {
    const QString index_file = AnnalesPapers::INDEX_PATH;
    bool ok = false;
    const QJsonObject index = read_json(index_file, &ok).toObject();
    const QJsonArray entries = index.value("exams").toArray();
    if (!ok || entries.isEmpty()) { o.fault(index_file, "", "the paper index is missing or lists no paper"); return; }
    // All three sets span the whole index: file names, BEM question ids and Bac exam ids.
    QSet<QString> listed, q_ids, exam_ids;
    for (const QJsonValue& ev : entries) {
        const QJsonObject e = ev.toObject();
        const QString name = e.value("file").toString();
        if (!ev.isObject()) { o.fault(index_file, "", "an entry is not an object"); continue; }
        o.text(index_file, name, e, "title");
        // This is the total the index announces, and a missing one reads as 0 and fails. The
        // points actually held by the paper are summed in bem_paper and bac_paper.
        if (!near(e.value("total_points").toDouble(), 20.0)) o.fault(index_file, name, "\"total_points\" must be 20");
        const QString type = e.value("type").toString();
        const QString kind = e.value("content_kind").toString();
        // Type and kind are accepted only as a pair. A wrong pair is recorded and the entry goes
        // on: the duration below is then chosen by type and the paper's checker by kind.
        if (!(type == "bem" && kind == "bank_training") && !(type == "bac" && kind == AnnalesPapers::MOCK_KIND))
            o.fault(index_file, name, "an entry is a \"bem\" training paper or a \"bac\" mock paper");
        const int minutes = type == "bem" ? 120 : 240;
        if (e.value("duration_min").toInt() != minutes) o.fault(index_file, name, QString("\"duration_min\" must be %1").arg(minutes));
        // Skipping a repeated name matters: reading the same paper again would report each of its
        // question ids, or its exam id, as a duplicate.
        if (name.isEmpty() || name.contains("..") || listed.contains(name)) {
            o.fault(index_file, name, "the file must be named once and climb no folder");
            continue;
        }
        // Added before the paper is opened, so a listed paper that does not parse is not reported
        // a second time as absent from the index.
        listed.insert(name);
        const QString file = AnnalesPapers::ANNALES_DIR + name;
        bool read = false;
        const QJsonValue paper = read_json(file, &read);
        if (!read || !paper.isObject()) { o.fault(file, "", "the listed paper does not open as a JSON object"); continue; }
        const QJsonObject p = paper.toObject();
        if (p.value("content_kind").toString() != kind) o.fault(file, "", "the paper's content kind is not its entry's");
        if (kind == AnnalesPapers::MOCK_KIND) {
            // The drafts file keeps one section per exam id.
            const QString exam_id = p.value("exam_id").toString();
            if (exam_ids.contains(exam_id)) o.fault(file, "", QString("the exam id \"%1\" is another paper's").arg(exam_id));
            exam_ids.insert(exam_id);
            bac_paper(o, file, p);
        }
        else bem_paper(o, file, p, q_ids);
        // Counts papers that opened, whether or not their content had faults; a type met for the
        // first time starts from 0.
        o.r.papers_per_type[type] += 1;
    }
    // Every paper packaged is reachable from the index.
    const QString root = Paths::packaged(AnnalesPapers::ANNALES_DIR);
    // Without the subdirectories flag the iterator stays in the folder itself, so files in deeper
    // folders are not visited here.
    QDirIterator it(root, {"*.json"}, QDir::Files);
    while (it.hasNext()) {
        const QString name = QFileInfo(it.next()).fileName();
        if (name != QFileInfo(index_file).fileName() && !listed.contains(name))
            o.fault(AnnalesPapers::ANNALES_DIR + name, "", "the paper is not in the index");
    }
}

}  // namespace

bool is_exam_bank(const QString& bank) { return EXAM_BANKS.contains(bank); }

// The four groups share one Out but do not depend on one another; their order only sets the order
// of the findings, which are added to those the report already holds.
void check_exams(Report& report) {
    Out o{report};
    exam_banks(o);
    card_banks(o);
    sprint(o);
    annales(o);
}

}  // namespace ContentCheck
