/*
 * Forwards the availability question to the static rule in MathRunnerModel.
 */
#include "runner/MathRunnerService.h"

#include "runner/MathRunnerModel.h"

bool MathRunnerService::available(const QString& year, const QString& stream) const {
    return MathRunnerModel::available(year, stream);
}
