#pragma once
// GSL's adaptive Gauss-Kronrod quadrature (QAGS) of a formula tree: the reference the tests hold
// the calculator's integrals and antiderivatives against. Test binary only.
#include "graph/ExprParser.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_integration.h>

#include <cmath>
#include <limits>

struct Quadrature {
    double value = std::numeric_limits<double>::quiet_NaN();
    double error = std::numeric_limits<double>::infinity();
};

inline Quadrature qags(const Expr& tree, double a, double b) {
    gsl_set_error_handler_off();
    gsl_function f;
    f.function = [](double x, void* params) { return ExprParser::eval(*static_cast<const Expr*>(params), x); };
    f.params = const_cast<Expr*>(&tree);
    gsl_integration_workspace* workspace = gsl_integration_workspace_alloc(2000);
    Quadrature q;
    // Round-off may stop it short of 1e-13; the estimate it gives is then still what it reached.
    gsl_integration_qags(&f, a, b, 0.0, 1e-13, 2000, workspace, &q.value, &q.error);
    gsl_integration_workspace_free(workspace);
    return q;
}
