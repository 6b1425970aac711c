#pragma once
#include "support/AppFixture.h"

#include <nlohmann/json.hpp>

// Small guided-steps modules for the engine and screen tests, written into the packaged-data
// override: a 4AM equations module of three tasks (or more) (a polynomial step, then a number step; the
// transfer asks the number) and a 4AM Thales guided proof of three tasks in two choice steps, the
// first with a diagram.
namespace GuidedStepsModules {

inline nlohmann::json equation_task(int n) {
    using nlohmann::json;
    const std::string k = std::to_string(n);
    return {{"id", "e" + k},
            {"statement", "حل المعادلة " + k},
            {"math", k + "(x+1)=0"},
            {"steps",
             {{{"kind", "expression"},
               {"prompt", "انشر الطرف الأول"},
               {"math", k + "(x+1)"},
               {"answer", k + "x+" + k},
               {"mistakes", {{{"answer", k + "x+1"}, {"reason", "وزّع العدد على الحدين كليهما."}}}},
               {"support", "التوزيع: a(b+c)=ab+ac"},
               {"support_check", {{"prompt", "انشر"}, {"math", "2(x+3)"}, {"answer", "2x+6"}}}},
              {{"kind", "number"}, {"prompt", "ما الحل؟"}, {"answer", "-1"}, {"support", "اطرح 1 من الطرفين."}}}},
            {"transfer", {{"prompt", "حل مباشرة: ما قيمة x؟"}, {"answer", "-1"}}},
            {"solution_math", {k + "x+" + k + "=0", "x=-1"}},
            {"solution_note", "نقسم على المعامل."}};
}

inline nlohmann::json equations(int tasks = 3) {
    nlohmann::json list = nlohmann::json::array();
    for (int n = 2; n < 2 + tasks; ++n) list.push_back(equation_task(n));
    return {{"title", "المعادلات"},
            {"level", "4AM"},
            {"streams", {"common_core"}},
            {"kind", "calculation"},
            {"tasks", list}};
}

inline nlohmann::json proof_task(int n, bool diagram) {
    using nlohmann::json;
    json choices = {{{"id", "a"}, {"label", "$AM/AB=AN/AC$"}}, {{"id", "b"}, {"label", "$AM=AN$"}}};
    json task = {{"id", "p" + std::to_string(n)},
                 {"statement", "برهن أن (MN) يوازي (BC)"},
                 {"givens_math", {"AM=2", "AB=5"}},
                 {"conditions_math", "M\\in[AB]"},
                 {"steps",
                  {{{"kind", "choice"}, {"prompt", "ما النسبة؟"}, {"answer", "a"}, {"choices", choices}},
                   {{"kind", "choice"}, {"prompt", "ما الخلاصة؟"}, {"answer", "b"}, {"choices", choices}}}},
                 {"solution_math", {"\\frac{AM}{AB}=\\frac{AN}{AC}"}}};
    if (diagram) task["diagram"] = {{"am", 2}, {"ab", 5}, {"an", 3}, {"ac", 7.5}};
    return task;
}

inline nlohmann::json thales() {
    return {{"title", "مبرهنة طالس"},
            {"level", "4AM"},
            {"streams", {"common_core"}},
            {"kind", "guided_proof"},
            {"tasks", {proof_task(1, true), proof_task(2, false), proof_task(3, false)}}};
}

}  // namespace GuidedStepsModules
