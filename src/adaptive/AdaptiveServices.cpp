/*
 * Exposes the library, the ledger, the beginner steps and the path's lessons as invokable methods
 * that hold no state of their own. A call goes straight on to the static function behind it, and
 * where that returns a JSON record, as_map turns it into a variant map on the way out. Callers
 * therefore need neither the JSON type nor the headers of this folder.
 */
#include "adaptive/AdaptiveServices.h"

#include "adaptive/AdaptiveSkillLibrary.h"
#include "adaptive/Beginner2AS.h"
#include "adaptive/LearningJourneyStore.h"
#include "adaptive/PathLearningResources.h"
#include "engine/JsonVariant.h"

#include <nlohmann/json.hpp>

namespace {
// A value that is not an object, such as null or a list, comes out as an empty map. The dump and
// parse rebuild the record as ordered_json before to_variant gets it.
QVariantMap as_map(const nlohmann::json& value) {
    if (!value.is_object()) return {};
    return JsonVariant::to_variant(nlohmann::ordered_json::parse(value.dump())).toMap();
}
}  // namespace

QVariantMap SkillLibraryService::catalog() const { return as_map(AdaptiveSkillLibrary::catalog()); }

QVariantMap SkillLibraryService::entry(const QString& skill_id) const {
    return as_map(AdaptiveSkillLibrary::entry(skill_id));
}

bool SkillLibraryService::eligible(QObject* root, const QString& skill_id) const {
    return AdaptiveSkillLibrary::eligible(root, skill_id);
}

bool LearningJourneyService::available(QObject* root) const { return LearningJourneyStore::available(root); }

QString LearningJourneyService::today() const { return LearningJourneyStore::today(); }

QVariantMap LearningJourneyService::snapshot(QObject* root) const {
    return as_map(LearningJourneyStore::snapshot(root));
}

QString LearningJourneyService::progress_line(QObject* root) const { return LearningJourneyStore::progress_line(root); }

qint64 LearningJourneyService::revision() const { return LearningJourneyStore::revision(); }

QVariantMap LearningJourneyService::record_mcq(QObject* root, const QString& skill_id, const QString& expected_key) const {
    return as_map(LearningJourneyStore::record_mcq(root, skill_id, expected_key));
}

QVariantMap LearningJourneyService::record_written(QObject* root, const QString& module_id,
                                                   const QString& expected_key) const {
    return as_map(LearningJourneyStore::record_written(root, module_id, expected_key));
}

bool Beginner2ASService::has(const QString& skill) const { return Beginner2AS::has(skill); }

QStringList Beginner2ASService::steps(const QString& skill) const { return Beginner2AS::steps(skill); }

QString Beginner2ASService::hint(const QString& skill) const { return Beginner2AS::hint(skill); }

QVariantList PathResourcesService::lessons(QObject* root, const QString& goal) const {
    QVariantList out;
    // The rows keep their order. A row that is not an object still adds an empty map, so both
    // lists have the same length.
    for (const nlohmann::json& row : PathLearningResources::lessons(root, goal)) out << as_map(row);
    return out;
}
