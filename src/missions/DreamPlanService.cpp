/*
 * Hands the dream pool to Qt callers as variants, rebuilt on each call.
 */
#include "missions/DreamPlanService.h"

#include "engine/JsonVariant.h"
#include "missions/DreamStudyPlan.h"

#include <nlohmann/json.hpp>

QVariantList DreamPlanService::pool() const { return JsonVariant::to_variant(DreamStudyPlan::pool()).toList(); }
