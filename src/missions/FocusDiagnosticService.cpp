/*
 * Hands the stored report to callers as a QVariantMap, empty when the store returns none.
 */
#include "missions/FocusDiagnosticService.h"

#include "engine/JsonVariant.h"
#include "missions/FocusDiagnosticStore.h"

#include <nlohmann/json.hpp>

QVariantMap FocusDiagnosticService::load_report(QObject* root) const {
    return JsonVariant::to_variant(FocusDiagnosticStore::load_report(root)).toMap();
}
