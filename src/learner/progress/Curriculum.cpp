/*
 * Judges content against a year and a stream using the constant tables below. item_passes() is the
 * full check: level first, then the stream tags through card_matches(), then module_allowed().
 * plain() and open_to_all() bring the accepted input forms down to variants and lower-case tags
 * before anything is compared. An unknown year is treated as having common_core alone, and an
 * unknown code serves as its own label.
 */
#include "learner/progress/Curriculum.h"

#include "shell/SchoolLevelAvailability.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

namespace {

// Codes are ASCII and compared as Latin-1; labels are Arabic in UTF-8 and must be read with
// fromUtf8().
struct Year {
    const char* code;
    const char* label;
    QStringList streams;
};

// Shared by 2AS and 3AS, so a change here alters both years, and putting another stream first
// changes the default of both.
const QStringList SECONDARY_STREAMS{"mathematics",  "technical_math",    "experimental_sciences",
                                    "lettres_philo", "foreign_languages", "economy_management"};

// FILIERES_BY_YEAR with YEAR_LABELS_AR; a year's first stream is its default.
const Year YEARS[] = {
    {"1AM", "السنة الأولى متوسط", {"common_core"}},
    {"2AM", "السنة الثانية متوسط", {"common_core"}},
    {"3AM", "السنة الثالثة متوسط", {"common_core"}},
    {"4AM", "الرابعة متوسط", {"common_core"}},
    {"1AS", "السنة الأولى ثانوي", {"science_core", "letters_core"}},
    {"2AS", "السنة الثانية ثانوي", SECONDARY_STREAMS},
    {"3AS", "السنة الثالثة ثانوي", SECONDARY_STREAMS},
};

// Tags are lowered before they are looked up in accept, so an entry with a capital letter would
// never match.
struct Stream {
    const char* id;
    const char* label;
    QStringList accept;
};

// FILIERE_LABELS_AR with ACCEPT: the tags (lower case) that name each stream inside content.
const Stream STREAMS[] = {
    {"science_core", "جذع مشترك علوم وتكنولوجيا", {"science_core", "scientific_core", "common_core"}},
    {"letters_core", "جذع مشترك آداب", {"letters_core", "literary_core", "common_core"}},
    {"mathematics", "رياضيات", {"mathematics", "math", "mathematiques", "mathématiques", "maths", "m", "mt"}},
    {"technical_math",
     "تقني رياضي",
     {"technical_math", "tech_math", "technical_mathematics", "technique", "technical", "tm"}},
    {"experimental_sciences",
     "علوم تجريبية",
     {"experimental_science", "experimental_sciences", "sciences", "science", "exp", "ts", "se"}},
    {"lettres_philo",
     "آداب وفلسفة",
     {"lettres_philo", "lettres", "litterature", "littérature", "philo", "philosophy", "philosophie", "letters",
      "lp"}},
    {"foreign_languages", "لغات أجنبية", {"foreign_languages", "languages", "langues", "le"}},
    {"economy_management",
     "تسيير واقتصاد",
     {"economy_management", "economy", "economie", "économie", "gestion", "ge", "tasyir", "tasyyr", "em"}},
    // common_core is matched by its own rule, never through this list.
    {"common_core", "جذع مشترك", {}},
};

// Used for a learner with no stream or with common_core itself. The two 1AS streams go by their
// own accept lists, which hold common_core but neither tc nor tronc_commun.
const QStringList COMMON_CORE_TAGS{"common_core", "tc", "tronc_commun"};

// MODULE_STREAMS_3AS: modules of the final year open only to some streams.
struct ModuleStreams {
    const char* module;
    QStringList streams;
};
const QStringList SCIENCE_STREAMS{"mathematics", "technical_math", "experimental_sciences"};
// A module without a row here is open to all streams. M9 differs from the other M rows by leaving
// out experimental_sciences.
const ModuleStreams MODULE_STREAMS_3AS[] = {
    {"M1", SCIENCE_STREAMS},
    {"M2", SCIENCE_STREAMS},
    {"M3", SCIENCE_STREAMS},
    {"M4", SCIENCE_STREAMS},
    {"M5", SCIENCE_STREAMS},
    {"M6", SCIENCE_STREAMS},
    {"M7", SCIENCE_STREAMS},
    {"M8", SCIENCE_STREAMS},
    {"M9", {"mathematics", "technical_math"}},
    {"LETTRES", {"lettres_philo", "foreign_languages"}},
    {"ECO", {"economy_management"}},
};

// Exact, case-sensitive match: "3as" finds nothing. The pointer leads into the constant table, so
// the caller does not own it.
const Year* find_year(const QString& code) {
    for (const Year& y : YEARS)
        if (code == QLatin1String(y.code)) return &y;
    return nullptr;
}

const Stream* find_stream(const QString& id) {
    for (const Stream& s : STREAMS)
        if (id == QLatin1String(s.id)) return &s;
    return nullptr;
}

// Content read with Qt's own JSON classes arrives as QJsonValue, QJsonArray or QJsonObject;
// the rules look at plain variants.
QVariant plain(const QVariant& value) {
    // The JSON conversions also convert nested values, so a converted item needs no further work
    // on its fields.
    switch (value.typeId()) {
    case QMetaType::QJsonValue: return value.toJsonValue().toVariant();
    case QMetaType::QJsonArray: return value.toJsonArray().toVariantList();
    case QMetaType::QJsonObject: return value.toJsonObject().toVariantMap();
    default: return value;
    }
}

bool is_dictionary(const QVariant& value) {
    return value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantHash;
}

// Tags in their text form, lower case, untrimmed; nullopt-like flag when the value opens the item
// to everyone (nothing to match).
bool open_to_all(const QVariant& value, QStringList* tags) {
    // Converted again here because a plain map can still hold a JSON array under its streams key.
    const QVariant streams = plain(value);
    const int type = streams.typeId();
    if (type == QMetaType::QString) {
        const QString text = streams.toString();
        if (text.trimmed().isEmpty()) return true;
        *tags = {text.toLower()};
        return false;
    }
    if (type == QMetaType::QVariantList || type == QMetaType::QStringList) {
        const QVariantList list = streams.toList();
        if (list.isEmpty()) return true;
        // A blank entry does not open the item as a blank text does: a list holding one empty
        // string gives one empty tag, which matches none of the tag lists.
        for (const QVariant& tag : list) *tags << tag.toString().toLower();
        return false;
    }
    return true;  // no value, or neither a text nor a list
}

bool any_of(const QStringList& tags, const QStringList& allowed) {
    for (const QString& tag : tags)
        if (allowed.contains(tag)) return true;
    return false;
}

}  // namespace

// Year codes count as universal because a year written among the stream tags says nothing about
// the stream; the year is checked separately, through "level" in item_passes(). So an item tagged
// "3AS" passes the stream test for any stream.
const QStringList Curriculum::UNIVERSAL_TAGS{"all", "universal", "any", "common", "bem", "1am",
                                             "2am", "3am",       "4am", "1as",    "2as", "3as"};

QStringList Curriculum::years() {
    QStringList codes;
    for (const Year& y : YEARS) codes << QString::fromLatin1(y.code);
    return codes;
}

QStringList Curriculum::filieres_for_year(const QString& year) const {
    const Year* y = find_year(year);
    return y ? y->streams : QStringList{QStringLiteral("common_core")};
}

// True for 4AM, which has one stream, and false for 1AS, which has two. An unknown or empty year
// gets the one fallback stream and so also gives true.
bool Curriculum::year_has_no_filiere(const QString& year) const { return filieres_for_year(year).size() <= 1; }

QString Curriculum::default_filiere_for(const QString& year) const {
    const QStringList streams = filieres_for_year(year);
    return streams.isEmpty() ? QStringLiteral("common_core") : streams.first();
}

bool Curriculum::is_valid_combo(const QString& year, const QString& filiere) const {
    return filieres_for_year(year).contains(filiere);
}

QString Curriculum::filiere_label(const QString& filiere) const {
    const Stream* s = find_stream(filiere);
    return s ? QString::fromUtf8(s->label) : filiere;
}

QString Curriculum::year_label(const QString& year) const {
    const Year* y = find_year(year);
    return y ? QString::fromUtf8(y->label) : year;
}

// Tags that are absent, blank or universal pass first, whatever the stream. Otherwise one shared
// tag is enough: "Math" and "TS" become math and ts, which suits mathematics and
// experimental_sciences but not lettres_philo.
bool Curriculum::card_matches(const QVariant& streams, const QString& filiere) const {
    QStringList tags;
    if (open_to_all(streams, &tags)) return true;
    if (any_of(tags, UNIVERSAL_TAGS)) return true;
    // Without a specific stream the learner gets common core content, not everything: an item
    // tagged only "math" is refused.
    if (filiere.isEmpty() || filiere == QLatin1String("all") || filiere == QLatin1String("common_core"))
        return any_of(tags, COMMON_CORE_TAGS);
    const Stream* s = find_stream(filiere);
    // An unknown stream has no accept list, so it gets just the open and universal items let
    // through above.
    return s && any_of(tags, s->accept);
}

bool Curriculum::game_matches(const QVariant& game_streams, const QString& filiere) const {
    return card_matches(game_streams, filiere);
}

bool Curriculum::item_passes(const QVariant& value, const QString& year, const QString& filiere) const {
    const QVariant item = plain(value);
    // Something that is not a record is refused here, although module_allowed() on its own would
    // let it through.
    if (!is_dictionary(item)) return false;
    const QVariantMap map = item.toMap();
    const QString level = map.value(QStringLiteral("level")).toString();
    // The level counts only when both sides are known, and it must then equal the year exactly,
    // including case.
    if (!year.isEmpty() && !level.isEmpty() && level != year) return false;
    // The presence of "streams" decides, not its content: an empty "streams" list next to a
    // "stream" of "math" opens the item to everyone.
    const QVariant streams =
        map.contains(QStringLiteral("streams")) ? map.value(QStringLiteral("streams")) : map.value(QStringLiteral("stream"));
    if (!card_matches(streams, filiere)) return false;
    return module_allowed(item, year, filiere);
}

bool Curriculum::module_allowed(const QVariant& value, const QString& year, const QString& filiere) const {
    // Comes first, so a year marked as coming soon refuses all items, including those with no
    // module.
    if (SchoolLevelAvailability::is_coming_soon(year)) return false;
    if (year != QLatin1String("3AS")) return true;
    const QVariant item = plain(value);
    if (!is_dictionary(item)) return true;
    const QString module = item.toMap().value(QStringLiteral("module")).toString();
    // The first matching row decides. For 3AS, M9 is allowed to mathematics and refused to
    // experimental_sciences; an empty stream is in no row, so it is refused every restricted
    // module.
    for (const ModuleStreams& row : MODULE_STREAMS_3AS)
        if (module == QLatin1String(row.module)) return row.streams.contains(filiere);
    return true;  // empty, or not a restricted module
}
